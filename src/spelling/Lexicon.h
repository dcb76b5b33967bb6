#pragma once

#include "core/WordSet.h"
#include "spelling/Dictionary.h"
#include "spelling/MisspellingList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

class TOtherLanguages;

// What a lexicon is loaded from.
struct TDictionaryOptions {
    // Holds <language>.aff/.dic for each language, the word list technical.txt, the common
    // misspellings misspellings.txt and the function words of other languages,
    // function-words.txt.
    std::string Folder;
    std::vector<std::string> Languages;
    // Accepted in any letter case, beside the words of technical.txt.
    std::vector<std::string> IgnoreWords;
    // Code page of a word list that is not UTF-8.
    std::string FallbackCodepage;
    // Where dictionaries the program was not shipped with are compiled; empty: they are asked
    // through Hunspell.
    std::string CacheFolder;
};

// The questions the judge of unknown words asks: a fake stands in for the lexicon in its tests.
class TWordLookup {
public:
    virtual ~TWordLookup() = default;
    virtual bool Knows(std::string_view word) const = 0;
    // Whether the ignore list or the first dictionary knows each of words: for many made-up
    // spellings at once (the neighbours of a word), which a second dictionary of the same
    // language would only ask again.
    virtual std::vector<bool> KnowsFirst(const std::vector<std::string>& words) const = 0;
    // Changes whenever a word becomes known: a verdict reached before may be out of date.
    virtual std::uint64_t Generation() const { return 0; }
};

// The dictionaries and word lists of one configuration, loaded once and then asked by any
// number of threads without a lock. Words added afterwards (from the window, during a run too)
// are kept apart, and asked only once there are any.
class TLexicon : public TWordLookup {
public:
    // Opens the dictionaries of options.Languages in order and reads the ignore list
    // (IgnoreWords plus technical.txt, where it exists) and the common misspellings. Dictionary
    // problems are kept in Errors(), what is only worth a log line in Notes(). Raises
    // EInOutError when a word list exists but cannot be read.
    explicit TLexicon(const TDictionaryOptions& options);
    TLexicon(const TLexicon&) = delete;
    TLexicon& operator=(const TLexicon&) = delete;

    // Known to the ignore list (in any letter case) or to any dictionary.
    bool Knows(std::string_view word) const override;
    std::vector<bool> KnowsFirst(const std::vector<std::string>& words) const override;
    // Appends at most maxCount suggestions of each dictionary, in load order.
    void Suggest(const std::string& word, std::vector<std::string>& list, int maxCount) const;

    // Known from now on, in any letter case.
    void AddWord(const std::string& word);
    // Counts the words added.
    std::uint64_t Generation() const override {
        return FGeneration.load(std::memory_order_acquire);
    }
    std::vector<std::string> AddedWords() const;

    int DictionaryCount() const { return static_cast<int>(FDictionaries.size()); }
    const TMisspellingList& Misspellings() const { return *FMisspellings; }
    const std::vector<std::string>& Errors() const { return FErrors; }
    const std::vector<std::string>& Notes() const { return FNotes; }

private:
    bool IsIgnored(std::string_view word) const;

    std::vector<std::unique_ptr<TDictionary>> FDictionaries;
    TWordSet FIgnoreList;
    std::unique_ptr<const TMisspellingList> FMisspellings;
    std::vector<std::string> FErrors;
    std::vector<std::string> FNotes;
    mutable std::shared_mutex FAddedMutex;
    TWordSet FAdded;
    std::atomic<bool> FHasAdded = false;
    std::atomic<std::uint64_t> FGeneration = 0;
};

// Loads the function words of other languages, where the dictionary folder has them. Raises
// EInOutError when the file exists but cannot be read.
void LoadOtherLanguages(const TDictionaryOptions& options, TOtherLanguages& languages);
