#pragma once

#include "checks/HunspellApi.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Decides which words of a text are misspelt: cuts the text into words, leaves out what is not
// prose (addresses, paths, file names, code, identifiers) and asks a cache, an ignore list and
// the loaded Hunspell dictionaries about the rest.

enum TCamelCaseMode { ccSkip, ccSplit };

struct TSpellOptions {
    // Words with fewer code points are not checked.
    int MinWordLength = 3;
    // Words without lower-case letters (NASA, DON'T) are not checked.
    bool SkipAllCaps = true;
    // Words with an upper-case letter after a lower-case one (getValue, iPhone).
    TCamelCaseMode CamelCase = ccSkip;
};

// A string hash that also takes string_view, so lookups need no temporary string.
struct TStringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TStringSet = std::unordered_set<std::string, TStringHash, std::equal_to<>>;

// Unsorted word list in insertion order whose lookups ignore letter case (Unicode case
// folding); it collects the unknown words of one text.
class TWordList {
public:
    bool Contains(std::string_view word) const;
    // False when the list already holds the word in some letter case.
    bool Add(const std::string& word);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& operator[](int index) const { return FItems[static_cast<size_t>(index)]; }
    const std::vector<std::string>& Items() const { return FItems; }

private:
    std::vector<std::string> FItems;
    TStringSet FFolded;
};

class TSpellChecker {
public:
    TSpellChecker();
    virtual ~TSpellChecker();
    TSpellChecker(const TSpellChecker&) = delete;
    TSpellChecker& operator=(const TSpellChecker&) = delete;

    // Replaces the dictionaries with <folder>/<language>.aff/.dic for each language. Failures
    // are not raised but kept, one message per language, in Errors(). Empties both caches; the
    // ignore list stays.
    void LoadDictionaries(const std::string& folder, const std::vector<std::string>& languages);
    // Words accepted in any letter case. Empties both caches.
    void SetIgnoreList(const std::vector<std::string>& words);
    // Empties the cache of unknown words only: a word known before stays known.
    void AddIgnoredWord(const std::string& word);
    int DictionaryCount() const { return static_cast<int>(FDictionaries.size()); }
    const std::vector<std::string>& Errors() const { return FErrors; }
    // Appends at most maxCount suggestions of each dictionary, in load order.
    void Suggest(const std::string& word, std::vector<std::string>& list, int maxCount);
    // A word is known when the ignore list or any dictionary knows it. Each distinct spelling
    // reaches the dictionaries at most once until a cache is emptied.
    bool IsKnown(const std::string& word) { return IsKnownWord(word); }
    // Appends the unknown words of text that unknownWords does not hold yet, in text order.
    void CheckText(std::string_view text, const TSpellOptions& options, TWordList& unknownWords);

private:
    bool IsKnownWord(std::string_view word);
    bool AskIgnoreListAndDictionaries(const std::string& word);
    void CheckWord(std::string_view word, const TSpellOptions& options, TWordList& unknownWords);
    void CheckCamelCaseParts(std::string_view word, const TSpellOptions& options,
                             TWordList& unknownWords);
    void ReportIfUnknown(std::string_view word, TWordList& unknownWords);
    void ClearCaches();

    std::vector<std::unique_ptr<THunspell>> FDictionaries;
    TStringSet FIgnoreList; // case-folded
    TStringSet FKnownCache;
    TStringSet FUnknownCache;
    std::vector<std::string> FErrors;
};
