#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Whether a .dic text lists any word: it starts with the number of its words, one a line after
// it. An empty or garbage file loads without complaint and then knows no word at all, so every
// word of a run would be reported.
bool DicHoldsWords(std::string_view dicText);

// A Hunspell dictionary (.aff and .dic) read for compiling: its roots with their flags, the
// affixes the flags name, and what else makes Hunspell accept a word. From these it lists every
// spelling Hunspell may accept as a root or a root with affixes, in each of its letter-case
// forms: a superset, as affix conditions are not applied, which Hunspell itself then narrows
// down. Words Hunspell accepts by other means (numbers, words broken at hyphens, compounds, input
// conversion) hold characters the dictionary names, and are left to Hunspell.
class TDictionarySource {
public:
    // Texts as read from the files, in the dictionary's own encoding.
    TDictionarySource(std::string_view affText, std::string_view dicText);

    // Why the compiler cannot follow this dictionary exactly ("" when it can): a feature that
    // derives words beyond roots and single affixes.
    const std::string& Unsupported() const { return FUnsupported; }
    // Whether the dictionary is written in UTF-8; others take fewer characters than a word may
    // hold.
    bool Utf8() const { return FUtf8; }
    // Code points of which a word holding any is left to Hunspell.
    const std::vector<char32_t>& HunspellCharacters() const { return FHunspellCharacters; }
    // Calls onForm with each candidate spelling once, in UTF-8, leaving out those holding a
    // character of HunspellCharacters().
    void ForEachCandidate(const std::function<void(const std::string& form)>& onForm) const;

private:
    using TFlag = std::uint32_t;
    // One position of an affix's condition: any character, or one of (or none of) a set.
    struct TConditionPart {
        bool Any = false;
        bool Negated = false;
        std::vector<char32_t> Characters;
    };
    struct TAffix {
        std::string Strip;
        std::string Append;
        // Matched against the end of the root for a suffix, its start for a prefix.
        std::vector<TConditionPart> Condition;
    };
    struct TAffixClass {
        bool Prefix = false;
        std::vector<TAffix> Entries;
    };
    struct TRoot {
        std::string Word;
        std::vector<TFlag> Flags;
    };

    void ReadAffixes(std::string_view affText);
    void ReadAffixLine(const std::vector<std::string>& fields, int& entriesLeft);
    void ReadRoots(std::string_view dicText);
    std::vector<TFlag> DecodeFlags(std::string_view flags) const;
    std::vector<TFlag> ResolveFlags(std::string_view flags) const;
    std::string ToUtf8(std::string_view text) const;
    void NoteUnsupported(const std::string& why);
    std::vector<TFlag> RuleFlags(std::string_view rule) const;
    void CollectHunspellCharacters(const std::vector<std::string>& breakPatterns,
                                   const std::vector<std::string>& iconvPatterns);
    std::vector<TConditionPart> ReadCondition(std::string_view condition) const;
    static bool Meets(const std::vector<TConditionPart>& condition, std::string_view word,
                      bool atEnd);
    void AddForms(const TRoot& root, std::vector<std::string>& forms) const;
    void AddAffixedForms(const std::string& word, const std::vector<TFlag>& flags,
                         std::vector<std::string>& forms) const;

    enum class TFlagType { Char, Long, Number, Utf8 };
    TFlagType FFlagType = TFlagType::Char;
    bool FUtf8 = false;
    std::string FEncoding = "ISO8859-1";
    std::vector<std::string> FAliases;
    std::unordered_map<TFlag, TAffixClass> FClasses;
    std::vector<TRoot> FRoots;
    std::vector<TFlag> FCompoundRuleFlags;
    std::vector<char32_t> FHunspellCharacters;
    std::string FUnsupported;
};
