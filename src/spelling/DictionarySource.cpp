/*
 * Turns the texts of a Hunspell .aff and .dic pair into a list of spellings worth asking Hunspell
 * about. The constructor reads the affixes first and the roots second, because the roots need the
 * flag type, the aliases, the encoding and the compound flags found in the .aff. ForEachCandidate
 * then joins each root with at most one suffix and one prefix, and varies the letter case of what
 * comes out. Throughout, an uncertain case adds a candidate instead of dropping one, since a
 * surplus candidate costs one question while a missing one is never asked about. What cannot be
 * followed this way ends up either in FUnsupported or in FHunspellCharacters.
 */
#include "spelling/DictionarySource.h"

#include "core/TextUtil.h"
#include "spelling/CaseForms.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <utility>

namespace {

// Runs of blanks and tabs count as one separator, so no field is ever empty. ReadAffixes relies on
// this when it looks at fields[0][0] after checking only that there is a field.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.emplace_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

// Skips a byte order mark, which would otherwise stick to the first keyword or count. Empty lines
// are passed on, but a line break at the very end of the text gives no extra empty line. The views
// passed to onLine point into text.
template <typename TOnLine> void ForEachLine(std::string_view text, TOnLine onLine) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    size_t pos = 0;
    while (pos < text.size()) {
        // A last line without a line break ends at text.size(); pos then becomes one more than
        // that, which ends the loop.
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        onLine(line);
        pos = end + 1;
    }
}

// Hunspell names some encodings differently from iconv.
std::string IconvName(const std::string& encoding) {
    const std::string lower = AsciiLower(encoding);
    // The prefix is 12 characters long, so "microsoft-cp1251" becomes "CP1251".
    if (lower.starts_with("microsoft-cp"))
        return "CP" + encoding.substr(12);
    return encoding;
}

// "0" stands for nothing in an affix's strip and append fields.
std::string AffixPart(std::string_view field) {
    return field == "0" ? std::string() : std::string(field);
}

// Features that make Hunspell derive words beyond a root with affixes, or change letter case
// by the rules of one language.
constexpr std::string_view UnsupportedKeywords[] = {
    "COMPOUNDFLAG",    "COMPOUNDBEGIN", "COMPOUNDMIDDLE", "COMPOUNDEND", "COMPOUNDLAST",
    "COMPLEXPREFIXES", "IGNORE",        "CHECKSHARPS",    "FULLSTRIP"};
// In lower case, as ReadAffixes lowers the LANG value and cuts it at the underscore before
// comparing.
constexpr std::string_view UnsupportedLanguages[] = {"tr", "az", "crh", "hu"};

} // namespace

bool DicHoldsWords(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const size_t firstLineEnd = text.find('\n');
    long count = 0;
    // from_chars skips no blanks, so the number has to be the very first thing after the byte
    // order mark. What follows it on the line is ignored.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || count <= 0 || firstLineEnd == std::string_view::npos)
        return false;
    // The count itself is not compared with the lines: "5\ncat" holds words, while "5\n\n" does
    // not.
    return text.find_first_not_of(" \t\r\n", firstLineEnd) != std::string_view::npos;
}

// The order matters: ReadRoots decodes flags by FFlagType and FAliases, converts words by
// FEncoding and compares flags with FCompoundRuleFlags, all of which ReadAffixes fills in.
TDictionarySource::TDictionarySource(std::string_view affText, std::string_view dicText) {
    ReadAffixes(affText);
    ReadRoots(dicText);
}

// The first reason found is kept; later ones are dropped. Reading goes on after it, so callers
// have to ask Unsupported() before they use the candidates.
void TDictionarySource::NoteUnsupported(const std::string& why) {
    if (FUnsupported.empty())
        FUnsupported = why;
}

std::string TDictionarySource::ToUtf8(std::string_view text) const {
    if (FUtf8)
        return std::string(text);
    std::string converted;
    // Text that cannot be converted is kept byte for byte, so a single bad word does not stop the
    // reading.
    if (!ConvertEncoding(IconvName(FEncoding), "UTF-8", text, converted))
        return std::string(text);
    return converted;
}

void TDictionarySource::ReadAffixes(std::string_view affText) {
    // These patterns hold when the .aff has no BREAK line. The first BREAK line drops them, so
    // "BREAK 0" leaves no pattern at all.
    std::vector<std::string> breakPatterns = {"-", "^-", "-$"};
    bool breakGiven = false;
    std::vector<std::string> iconvPatterns;
    std::vector<std::string> compoundRules;
    int affixEntriesLeft = 0;
    // The first line of a table gives its length; the entries follow.
    std::unordered_set<std::string> tablesStarted;
    // False for the first line with a keyword, true for the later ones. With "AF 2", "AF AB", "AF
    // C" the first call only records the keyword, and FAliases becomes AB, C. Each keyword is
    // tracked by itself, so tables may be interleaved.
    auto tableEntry = [&](const std::string& keyword) {
        return !tablesStarted.insert(keyword).second;
    };
    // Keywords that match no branch are passed over in silence. One that lets Hunspell accept
    // further words has to be handled here or listed in UnsupportedKeywords, or the compiled form
    // would lack those words without a notice.
    ForEachLine(affText, [&](std::string_view line) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty() || fields[0][0] == '#')
            return;
        const std::string& keyword = fields[0];
        if (keyword == "SFX" || keyword == "PFX") {
            ReadAffixLine(fields, affixEntriesLeft);
        } else if (keyword == "SET" && fields.size() > 1) {
            FEncoding = fields[1];
            // Dashes and case are ignored, so "UTF-8" and "utf8" both count and spare ToUtf8 the
            // conversion.
            FUtf8 = AsciiLower(RemoveChar(FEncoding, '-')) == "utf8";
            std::string probe;
            // Converting an empty text asks only whether the encoding is known. Without this check
            // ToUtf8 would quietly return every word unconverted.
            if (!FUtf8 && !ConvertEncoding(IconvName(FEncoding), "UTF-8", "", probe))
                NoteUnsupported("encoding " + FEncoding);
        } else if (keyword == "FLAG" && fields.size() > 1) {
            const std::string type = AsciiLower(fields[1]);
            // A type not known here is treated like a missing FLAG line: one byte, one flag.
            FFlagType = type == "long"                      ? TFlagType::Long
                        : type == "num"                     ? TFlagType::Number
                        : type == "utf-8" || type == "utf8" ? TFlagType::Utf8
                                                            : TFlagType::Char;
        } else if (keyword == "AF" && fields.size() > 1) {
            if (tableEntry(keyword))
                FAliases.push_back(fields[1]);
        } else if (keyword == "BREAK" && fields.size() > 1) {
            if (!breakGiven)
                breakPatterns.clear();
            breakGiven = true;
            if (tableEntry(keyword))
                breakPatterns.push_back(ToUtf8(fields[1]));
        } else if (keyword == "ICONV" && fields.size() > 1) {
            if (tableEntry(keyword))
                iconvPatterns.push_back(ToUtf8(fields[1]));
        } else if (keyword == "COMPOUNDRULE" && fields.size() > 1) {
            if (tableEntry(keyword))
                compoundRules.push_back(fields[1]);
        } else if (keyword == "LANG" && fields.size() > 1) {
            // "tr_TR" is compared as "tr"; without an underscore find gives npos and the whole
            // value is compared.
            const std::string language = AsciiLower(fields[1].substr(0, fields[1].find('_')));
            for (const std::string_view unsupported : UnsupportedLanguages)
                if (language == unsupported)
                    NoteUnsupported("the letter-case rules of language " + fields[1]);
        } else if (std::find(std::begin(UnsupportedKeywords), std::end(UnsupportedKeywords),
                             keyword) != std::end(UnsupportedKeywords)) {
            NoteUnsupported(keyword);
        }
    });
    CollectHunspellCharacters(breakPatterns, iconvPatterns);
    // Rules are decoded after the whole text is read, because a FLAG line below them would change
    // how their flags are split.
    for (const std::string& rule : compoundRules)
        for (const TFlag flag : RuleFlags(rule))
            FCompoundRuleFlags.push_back(flag);
}

// Reads a header such as "SFX S Y 2" or an entry such as "SFX S y ies [^aeiou]y". entriesLeft
// lives in the caller and carries the number of announced entries from line to line.
void TDictionarySource::ReadAffixLine(const std::vector<std::string>& fields, int& entriesLeft) {
    if (fields.size() < 4)
        return;
    const std::vector<TFlag> flags = DecodeFlags(fields[1]);
    if (flags.empty())
        return;
    // The class is created by the first line that names its flag, header or entry; later lines add
    // to it.
    TAffixClass& affixes = FClasses[flags.front()];
    affixes.Prefix = fields[0] == "PFX";
    int count = 0;
    const auto [end, error] =
        std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), count);
    // While announced entries are outstanding no line is taken for a header, so an entry that
    // strips "Y" and appends a number is still read as an entry. The Y or N, which tells whether
    // prefixes and suffixes may combine, is not stored: AddAffixedForms combines them anyway and
    // Hunspell refuses the wrong ones.
    const bool header = entriesLeft == 0 && error == std::errc() &&
                        end == fields[3].data() + fields[3].size() &&
                        (fields[2] == "Y" || fields[2] == "N");
    if (header) {
        entriesLeft = count;
        return;
    }
    if (entriesLeft > 0)
        --entriesLeft;
    std::string_view append = fields[3];
    // The continuation flags are cut off before AffixPart sees the field, so that "0/X" still
    // appends nothing. A slash with nothing after it is dropped without making the dictionary
    // unsupported.
    if (const size_t slash = append.find('/'); slash != std::string_view::npos) {
        if (slash + 1 < append.size())
            NoteUnsupported("affixes that take further affixes");
        append = append.substr(0, slash);
    }
    affixes.Entries.push_back({ToUtf8(AffixPart(fields[2])), ToUtf8(AffixPart(append)),
                               ReadCondition(fields.size() > 4 ? fields[4] : ".")});
}

// Gives one part for each character position: "[^aeiou]y" becomes a negated set of five vowels
// followed by the single character y. Meets depends on this, as it takes the number of parts for
// the length to compare.
std::vector<TDictionarySource::TConditionPart>
TDictionarySource::ReadCondition(std::string_view condition) const {
    std::vector<TConditionPart> parts;
    const std::vector<char32_t> codes = CodePoints(ToUtf8(condition));
    for (size_t i = 0; i < codes.size(); ++i) {
        TConditionPart part;
        if (codes[i] == '.') {
            part.Any = true;
        } else if (codes[i] == '[') {
            size_t close = i + 1;
            while (close < codes.size() && codes[close] != ']')
                ++close;
            // An unclosed set matches anything: the candidates stay a superset.
            if (close == codes.size())
                return {};
            size_t first = i + 1;
            part.Negated = first < close && codes[first] == '^';
            // Adding Negated moves the start by one when there is a "^", which keeps that sign out
            // of the set.
            part.Characters.assign(codes.begin() +
                                       static_cast<std::ptrdiff_t>(first + part.Negated),
                                   codes.begin() + static_cast<std::ptrdiff_t>(close));
            // Continues at the closing bracket; the loop's own step then moves past it.
            i = close;
        } else {
            part.Characters.push_back(codes[i]);
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// A word too short for the condition is let through: Hunspell decides about it.
bool TDictionarySource::Meets(const std::vector<TConditionPart>& condition, std::string_view word,
                              bool atEnd) {
    // An empty condition is also what ReadCondition returns for an unclosed set.
    if (condition.empty())
        return true;
    const std::vector<char32_t> codes = CodePoints(word);
    if (codes.size() < condition.size())
        return true;
    // A suffix condition is lined up with the end of the word. For "baby" and "[^aeiou]y" start is
    // 4 - 2 = 2, so b meets the negated set and y the single character. For "toy" start is 1, and
    // the o is in the negated set, so the word fails.
    const size_t start = atEnd ? codes.size() - condition.size() : 0;
    for (size_t i = 0; i < condition.size(); ++i) {
        const TConditionPart& part = condition[i];
        if (part.Any)
            continue;
        const bool listed = std::find(part.Characters.begin(), part.Characters.end(),
                                      codes[start + i]) != part.Characters.end();
        // A position fails when a plain set lacks the character or a negated set has it; in both
        // cases the two values are equal.
        if (listed == part.Negated)
            return false;
    }
    return true;
}

// Affix classes, roots and compound rules all pass through here, so equal flags get equal numbers
// whichever file they stand in. The numbers have a meaning only within one flag type.
std::vector<TDictionarySource::TFlag> TDictionarySource::DecodeFlags(std::string_view flags) const {
    std::vector<TFlag> decoded;
    switch (FFlagType) {
    case TFlagType::Char:
        for (const char c : flags)
            decoded.push_back(static_cast<unsigned char>(c));
        break;
    case TFlagType::Long:
        // Two bytes make one flag, the first in the high half: "Aa" gives 0x41 * 256 + 0x61 =
        // 0x4161. The casts keep bytes above 127 from turning negative.
        for (size_t i = 0; i + 1 < flags.size(); i += 2)
            decoded.push_back((static_cast<unsigned char>(flags[i]) << 8) |
                              static_cast<unsigned char>(flags[i + 1]));
        if (flags.size() % 2 == 1)
            decoded.push_back(static_cast<unsigned char>(flags.back()) << 8);
        break;
    case TFlagType::Number:
        for (const std::string& number : SplitString(flags, ',')) {
            TFlag value = 0;
            // A piece that is no number leaves value at 0, and that 0 is still added as a flag.
            std::from_chars(number.data(), number.data() + number.size(), value);
            decoded.push_back(value);
        }
        break;
    case TFlagType::Utf8:
        for (const char32_t code : CodePoints(flags))
            decoded.push_back(code);
        break;
    }
    return decoded;
}

// With flag aliases (AF), a root names its flags by the number of an alias.
std::vector<TDictionarySource::TFlag>
TDictionarySource::ResolveFlags(std::string_view flags) const {
    if (FAliases.empty())
        return DecodeFlags(flags);
    size_t index = 0;
    const auto [end, error] = std::from_chars(flags.data(), flags.data() + flags.size(), index);
    // Aliases count from 1, so "2" means FAliases[1]. A number out of range, or text that does not
    // start with one, is decoded as ordinary flags.
    if (error != std::errc() || index == 0 || index > FAliases.size())
        return DecodeFlags(flags);
    // Aliases are stored as text and decoded only now, when the flag type is settled even if its
    // line came after the AF table.
    return DecodeFlags(FAliases[index - 1]);
}

// A compound rule names flags, one character each, or each in parentheses for long and
// numbered flags; "*" and "?" repeat them.
std::vector<TDictionarySource::TFlag> TDictionarySource::RuleFlags(std::string_view rule) const {
    std::vector<TFlag> flags;
    if (FFlagType == TFlagType::Long || FFlagType == TFlagType::Number) {
        size_t open = rule.find('(');
        while (open != std::string_view::npos) {
            const size_t close = rule.find(')', open);
            if (close == std::string_view::npos)
                break;
            // For the long type "(Aa)*(Bb)?" yields the flags Aa and Bb; whatever stands outside
            // the parentheses is skipped.
            const std::vector<TFlag> inside = DecodeFlags(rule.substr(open + 1, close - open - 1));
            flags.insert(flags.end(), inside.begin(), inside.end());
            open = rule.find('(', close);
        }
        return flags;
    }
    std::string plain;
    for (const char c : rule)
        if (c != '*' && c != '?' && c != '(' && c != ')')
            plain += c;
    return DecodeFlags(plain);
}

void TDictionarySource::CollectHunspellCharacters(const std::vector<std::string>& breakPatterns,
                                                  const std::vector<std::string>& iconvPatterns) {
    // Numbers, abbreviations with their dot, blanks Hunspell strips, and its one special word
    // ("<?xml?>").
    for (const char c : std::string_view("0123456789. \t<"))
        FHunspellCharacters.push_back(static_cast<unsigned char>(c));
    // Added by itself because a string_view made from a literal ends at the first zero.
    FHunspellCharacters.push_back(0);
    for (const std::string& pattern : breakPatterns) {
        std::string_view inner = pattern;
        // The anchors only say where a word is broken, so "^-" and "-$" both add just "-". The
        // size check keeps a pattern that consists of nothing but the sign.
        if (inner.size() > 1 && inner.front() == '^')
            inner.remove_prefix(1);
        if (inner.size() > 1 && inner.back() == '$')
            inner.remove_suffix(1);
        for (const char32_t code : CodePoints(inner))
            FHunspellCharacters.push_back(code);
    }
    // Input conversion may rewrite a word before it is looked up, so each character of a pattern
    // is enough to leave the word to Hunspell.
    for (const std::string& pattern : iconvPatterns)
        for (const char32_t code : CodePoints(pattern))
            FHunspellCharacters.push_back(code);
}

void TDictionarySource::ReadRoots(std::string_view dicText) {
    bool first = true;
    ForEachLine(dicText, [&](std::string_view line) {
        // The first line gives the number of roots.
        if (std::exchange(first, false) || line.empty())
            return;
        // A tab, or a blank before a field such as "po:noun", ends the word and its flags.
        size_t end = line.find('\t');
        for (size_t colon = line.find(':'); colon != std::string_view::npos;
             colon = line.find(':', colon + 1))
            if (colon > 3 && (line[colon - 3] == ' ' || line[colon - 3] == '\t')) {
                // Field names have two letters, so the blank stands three places before the colon.
                // In "work/AB po:noun" the colon is at 10 and the blank at 7, which leaves
                // "work/AB". A colon inside the word itself does not match.
                end = std::min(end, colon - 3);
                break;
            }
        std::string entry(line.substr(0, std::min(end, line.size())));
        while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t'))
            entry.pop_back();
        // "\/" is a slash of the word; a slash at the start belongs to the word too.
        size_t slash = entry.find('/', 1);
        while (slash != std::string::npos && entry[slash - 1] == '\\') {
            // Once the backslash is gone the escaped slash sits at slash - 1, so searching from
            // slash goes on behind it. "km\/h/A" becomes "km/h/A", and the search from 3 finds the
            // slash at 4: word "km/h", flags "A".
            entry.erase(slash - 1, 1);
            slash = entry.find('/', slash);
        }
        TRoot root;
        root.Word = ToUtf8(entry.substr(0, slash));
        // Flags are decoded from the bytes of the file, not from converted text, as ReadAffixLine
        // does too; otherwise the two would not match.
        if (slash != std::string::npos)
            root.Flags = ResolveFlags(std::string_view(entry).substr(slash + 1));
        FRoots.push_back(std::move(root));
    });
    // A compound is left to Hunspell by its first character: every compound starts with a root
    // that a compound rule names.
    if (FCompoundRuleFlags.empty())
        return;
    for (const TRoot& root : FRoots) {
        const bool ruled = std::any_of(root.Flags.begin(), root.Flags.end(), [&](TFlag flag) {
            return std::find(FCompoundRuleFlags.begin(), FCompoundRuleFlags.end(), flag) !=
                   FCompoundRuleFlags.end();
        });
        // An empty word has no first character for front() to return.
        if (!ruled || root.Word.empty())
            continue;
        // A compound may be written in another letter case, so the first character is taken in
        // lower, upper and its own case. ForEachCandidate then leaves out forms that hold such a
        // character at any place, not just at the start.
        for (const std::string& form : {LowerForm(root.Word), UpperForm(root.Word), root.Word})
            FHunspellCharacters.push_back(CodePoints(form).front());
    }
}

// Appends to forms and may add the same form more than once; ForEachCandidate clears the list
// before each root and passes each spelling on once.
void TDictionarySource::AddForms(const TRoot& root, std::vector<std::string>& forms) const {
    // Hunspell files a root with capitals in it a second time with only its first letter
    // capital, for the words in capitals made from it (CMS: Cms, whose affix conditions are met
    // in lower case: CMSES).
    const std::string hidden = InitialCapitalForm(LowerForm(root.Word));
    for (const std::string& word : {root.Word, hidden}) {
        if (&word == &hidden && hidden == root.Word)
            break;
        AddAffixedForms(word, root.Flags, forms);
    }
}

// For "work" with the prefix "re" and the suffix "ed" this gives work, rework, worked and
// reworked. word must not refer to an element of forms, which can move when the list grows.
void TDictionarySource::AddAffixedForms(const std::string& word, const std::vector<TFlag>& flags,
                                        std::vector<std::string>& forms) const {
    forms.push_back(word);
    auto prefixed = [&](const std::string& stem) {
        for (const TFlag flag : flags) {
            // Many flags name no affix class, for example those a compound rule uses; they add no
            // form.
            const auto found = FClasses.find(flag);
            if (found == FClasses.end() || !found->second.Prefix)
                continue;
            // For a suffixed stem the prefix's strip and condition are matched against the stem
            // with its suffix, not against the bare root.
            for (const TAffix& affix : found->second.Entries)
                if (stem.starts_with(affix.Strip) && Meets(affix.Condition, stem, false))
                    forms.push_back(affix.Append + stem.substr(affix.Strip.size()));
        }
    };
    prefixed(word);
    for (const TFlag flag : flags) {
        const auto found = FClasses.find(flag);
        if (found == FClasses.end() || found->second.Prefix)
            continue;
        for (const TAffix& affix : found->second.Entries) {
            if (!word.ends_with(affix.Strip) || !Meets(affix.Condition, word, true))
                continue;
            // The condition was checked on the whole word, before stripping: "baby" minus "y" plus
            // "ies" gives "babies". The result is a string of its own because prefixed adds to
            // forms while it reads the stem.
            const std::string suffixed =
                word.substr(0, word.size() - affix.Strip.size()) + affix.Append;
            forms.push_back(suffixed);
            prefixed(suffixed);
        }
    }
}

void TDictionarySource::ForEachCandidate(
    const std::function<void(const std::string& form)>& onForm) const {
    // The vector may hold a character several times; the set removes repeats and makes the test of
    // each character quick.
    std::unordered_set<char32_t> hunspellCharacters(FHunspellCharacters.begin(),
                                                    FHunspellCharacters.end());
    auto leftToHunspell = [&](const std::string& form) {
        for (const char32_t code : CodePoints(form))
            if (hunspellCharacters.contains(code))
                return true;
        return false;
    };
    // Shared by all roots, since different roots and affixes often lead to the same spelling.
    std::unordered_set<std::string> given;
    std::vector<std::string> forms;
    for (const TRoot& root : FRoots) {
        forms.clear();
        AddForms(root, forms);
        for (const std::string& form : forms) {
            // A form can be empty when an affix strips the whole word and appends nothing.
            // CompileDictionary asks about the empty word itself.
            if (form.empty() || leftToHunspell(form))
                continue;
            const std::string lower = LowerForm(form);
            // Hunspell may accept a word in one letter case and refuse it in another, so each case
            // is a candidate of its own. For "cat" several of the five coincide, and onForm gets
            // just cat, CAT and Cat.
            for (const std::string& spelling :
                 {form, lower, UpperForm(form), InitialCapitalForm(form),
                  InitialCapitalForm(lower)})
                if (given.insert(spelling).second)
                    onForm(spelling);
        }
    }
}
