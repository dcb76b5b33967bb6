#pragma once

#include "spelling/HunspellApi.h"
#include "core/BriefLock.h"
#include "core/WordSet.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Every operation may be called from several threads at once. A dictionary is not thread-safe
// itself, so it is asked by one thread at a time, behind a cache of verdicts shared by all
// threads; in front of that, each thread keeps the verdicts it has seen, so that the words of a
// text, most of them seen before, are looked up without any locking.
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
    // Empties the cache of unknown words and the verdicts remembered only: a word known before
    // stays known.
    void AddIgnoredWord(const std::string& word);
    // Takes over the dictionaries of other, after its own, and its errors: for dictionaries
    // loaded on another thread while this one is in use. Empties the cache of unknown words (a
    // word known stays known), and the verdicts remembered when it brings the first dictionary.
    void AddDictionariesOf(TSpellChecker& other);
    int DictionaryCount() const;
    std::vector<std::string> Errors() const;
    // Appends at most maxCount suggestions of each dictionary, in load order.
    void Suggest(const std::string& word, std::vector<std::string>& list, int maxCount);
    // A word is known when the ignore list or any dictionary knows it. Each distinct spelling
    // reaches the dictionaries at most once until a cache is emptied.
    bool IsKnown(const std::string& word) { return IsKnownWord(word); }
    // Whether the ignore list or the first dictionary knows each of words, asked past the
    // caches: for many made-up spellings at once (the neighbours of a word), which no cache
    // should keep, and which a second dictionary of the same language would only ask again.
    std::vector<bool> Knows(const std::vector<std::string>& words);
    // A verdict about a word that takes many lookups to reach, reached once per key until the
    // dictionaries or the ignore list change.
    bool Remember(const std::string& key, const std::function<bool()>& reach);
    // Lets go of the verdicts remembered: for when what they were reached from changes besides
    // the dictionaries and the ignore list.
    void ForgetRemembered();
    // Appends the unknown words of text that unknownWords does not hold yet, in text order; with
    // offsets, also the byte offset in text where each of them stands.
    void CheckText(std::string_view text, const TSpellOptions& options, TWordSet& unknownWords,
                   std::vector<size_t>* offsets = nullptr);

private:
    struct TUnknownWords;
    bool IsKnownWord(std::string_view word);
    bool AskSharedCache(std::string_view word);
    // Call with FMutex held.
    bool AskIgnoreListAndDictionaries(const std::string& word);
    void CheckWord(std::string_view word, const TSpellOptions& options, TUnknownWords& unknown);
    void CheckCamelCaseParts(std::string_view word, const TSpellOptions& options,
                             TUnknownWords& unknown);
    void ReportIfUnknown(std::string_view word, TUnknownWords& unknown);
    // Call with FMutex held.
    void ClearCaches();
    // Call with FMutex held: for when words may become known.
    void ForgetUnknownWords();

    mutable TBriefLock FMutex;
    // Names the current verdicts: a new one, unique in the process, each time a cache is
    // emptied, which tells each thread's own cache that it is stale.
    std::atomic<std::uint64_t> FGeneration;
    // The same for the unknown words alone.
    std::atomic<std::uint64_t> FUnknownGeneration;
    std::vector<std::unique_ptr<THunspell>> FDictionaries;
    TWordSet FIgnoreList;
    TStringSet FKnownCache;
    TStringSet FUnknownCache;
    std::unordered_map<std::string, bool, TStringHash, std::equal_to<>> FRemembered;
    std::vector<std::string> FErrors;
};
