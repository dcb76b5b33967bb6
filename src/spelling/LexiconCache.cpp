/*
 * Hands out one shared lexicon and loads another only when a request differs from what the kept
 * one was built from. Get stamps the files, lets Fits compare settings, stamps and ignore words,
 * and reloads on a mismatch. FMutex guards the lexicon, its options and its stamps, which change
 * together.
 */
#include "spelling/LexiconCache.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"

#include <optional>

namespace {
std::string Stamp(const std::string& path) {
    const std::optional<TFileStamp> stamp = FileStampOf(path);
    return stamp ? std::to_string(stamp->Size) + "@" + std::to_string(stamp->ModifiedNs) : "";
}

bool SameWords(const std::vector<std::string>& words, const TWordSet& set) {
    const TWordSet asked(words);
    // With equal counts, finding each asked word in set leaves no room there for an extra one.
    return asked.Count() == set.Count() &&
           std::all_of(asked.Items().begin(), asked.Items().end(),
                       [&](const std::string& word) { return set.Contains(word); });
}
} // namespace

std::vector<std::string> TLexiconCache::FileStamps(const TDictionaryOptions& options) {
    const std::string folder = IncludeTrailingSlash(options.Folder);
    std::vector<std::string> stamps{Stamp(folder + "technical.txt")};
    for (const std::string& entry : options.Languages)
        for (const char* extension : {".aff", ".dic", ".qmwords"})
            stamps.push_back(Stamp(folder + TrimControl(entry) + extension));
    return stamps;
}

bool TLexiconCache::Fits(const TDictionaryOptions& options,
                         const std::vector<std::string>& stamps) const {
    if (!FLexicon || options.Folder != FOptions.Folder || options.Languages != FOptions.Languages ||
        options.FallbackCodepage != FOptions.FallbackCodepage ||
        options.CacheFolder != FOptions.CacheFolder || stamps != FStamps)
        return false;
    TWordSet ignored(FOptions.IgnoreWords);
    for (const std::string& word : FLexicon->AddedWords())
        ignored.Add(word);
    return SameWords(options.IgnoreWords, ignored);
}

std::shared_ptr<TLexicon> TLexiconCache::Get(const TDictionaryOptions& options, bool& reused) {
    const std::lock_guard lock(FMutex);
    // Stamped before loading, so a file that changes while it is being read shows another stamp at
    // the next call and is loaded again.
    std::vector<std::string> stamps = FileStamps(options);
    reused = Fits(options, stamps);
    if (!reused) {
        FLexicon = std::make_shared<TLexicon>(options);
        FOptions = options;
        FStamps = std::move(stamps);
    }
    return FLexicon;
}

std::shared_ptr<TLexicon> TLexiconCache::Current() const {
    const std::lock_guard lock(FMutex);
    return FLexicon;
}

void TLexiconCache::AddWord(const std::string& word) {
    // The lock is already released here; the shared pointer keeps this lexicon alive even if Get
    // replaces it meanwhile.
    if (const std::shared_ptr<TLexicon> lexicon = Current())
        lexicon->AddWord(word);
}
