/*
 * Joins the dictionaries of several languages and the word lists into one answer to whether a word
 * is known. The constructor opens the dictionaries in the order of the options and collects what
 * OpenDictionary reports as errors, so one failed language does not stop the others. Words added
 * later sit in a set of their own behind a lock, and each addition changes the generation by which
 * TJudgeMemo tells that its verdicts are stale.
 */
#include "spelling/Lexicon.h"

#include "core/FileUtil.h"
#include "core/MappedFile.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "spelling/OtherLanguages.h"

#include <algorithm>
#include <mutex>

namespace {
// One word a line; blank lines and lines starting with "#" are left out.
void AppendWordList(const std::string& fileName, const std::string& fallbackCodepage,
                    std::vector<std::string>& words) {
    for (const std::string& line : SplitString(ReadTextFile(fileName, fallbackCodepage), '\n')) {
        const std::string word = TrimControl(line);
        if (!word.empty() && word[0] != '#')
            words.push_back(word);
    }
}

// Every language fails alike without the library: one message says it.
constexpr std::string_view LibraryMissing = "libhunspell not found";
} // namespace

TLexicon::TLexicon(const TDictionaryOptions& options) {
    const TDictionarySources sources{options.Folder, options.CacheFolder};
    for (const std::string& entry : options.Languages) {
        const std::string language = TrimControl(entry);
        if (language.empty())
            continue;
        // With three languages and no library, the first message is kept and the two like it are
        // dropped; other errors are all kept.
        std::string error;
        if (auto dictionary = OpenDictionary(sources, language, error, FNotes))
            FDictionaries.push_back(std::move(dictionary));
        else if (!error.starts_with(LibraryMissing) ||
                 std::none_of(FErrors.begin(), FErrors.end(), [](const std::string& known) {
                     return known.starts_with(LibraryMissing);
                 }))
            FErrors.push_back(error);
    }
    std::vector<std::string> ignoreList = options.IgnoreWords;
    const std::string wordList = IncludeTrailingSlash(options.Folder) + "technical.txt";
    if (FileExists(wordList))
        AppendWordList(wordList, options.FallbackCodepage, ignoreList);
    FIgnoreList = TWordSet(ignoreList);
    const std::string misspellings = IncludeTrailingSlash(options.Folder) + "misspellings.txt";
    // FMisspellings is set either way: without the file it points to an empty list.
    FMisspellings = FileExists(misspellings)
                        ? std::make_unique<const TMisspellingList>(TMappedFile(misspellings))
                        : std::make_unique<const TMisspellingList>();
}

bool TLexicon::IsIgnored(std::string_view word) const {
    if (FIgnoreList.Contains(word))
        return true;
    // Until the first AddWord, lookups skip the lock. The acquire pairs with the release in
    // AddWord.
    if (!FHasAdded.load(std::memory_order_acquire))
        return false;
    const std::shared_lock lock(FAddedMutex);
    return FAdded.Contains(word);
}

// The dictionaries are asked first: they know most words, and asking them costs less than
// folding the word's letter case for the word lists.
bool TLexicon::Knows(std::string_view word) const {
    return std::any_of(FDictionaries.begin(), FDictionaries.end(),
                       [&](const auto& dictionary) { return dictionary->Knows(word); }) ||
           IsIgnored(word);
}

// Asks the first dictionary that opened, not the later ones: if the first of two languages failed,
// the second stands at the front. The answer at an index belongs to the word at that index.
std::vector<bool> TLexicon::KnowsFirst(const std::vector<std::string>& words) const {
    std::vector<bool> known(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        known[i] = (!FDictionaries.empty() && FDictionaries.front()->Knows(words[i])) ||
                   IsIgnored(words[i]);
    return known;
}

void TLexicon::Suggest(const std::string& word, std::vector<std::string>& list,
                       int maxCount) const {
    // maxCount goes to each dictionary, so two asked for 5 may add 10 in all.
    for (const auto& dictionary : FDictionaries)
        dictionary->Suggest(word, list, maxCount);
}

void TLexicon::AddWord(const std::string& word) {
    {
        const std::unique_lock lock(FAddedMutex);
        FAdded.Add(word);
    }
    // The word is stored before the flag and the generation change. In the other order, a thread
    // could miss the word and remember that verdict under the new generation.
    FHasAdded.store(true, std::memory_order_release);
    FGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<std::string> TLexicon::AddedWords() const {
    // The result is built while the lock is held, so later additions do not touch it.
    const std::shared_lock lock(FAddedMutex);
    return FAdded.Items();
}

void LoadOtherLanguages(const TDictionaryOptions& options, TOtherLanguages& languages) {
    const std::string fileName = IncludeTrailingSlash(options.Folder) + "function-words.txt";
    // Without the file, languages stays as the caller passed it.
    if (FileExists(fileName))
        languages.Load(ReadTextFile(fileName, options.FallbackCodepage));
}
