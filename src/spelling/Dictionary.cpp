/*
 * Opens the dictionary of a language and works out the default cache folder. Opening tries an
 * existing compiled word-form file first, then compiles one, and falls back to asking Hunspell for
 * everything. One request, carrying the paths, the source stamp and a way to get the source key,
 * serves both the search and the compilation.
 */
#include "spelling/Dictionary.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"
#include "spelling/CompiledDictionary.h"
#include "spelling/DictionaryCache.h"
#include "spelling/DictionarySource.h"
#include "spelling/HunspellDictionary.h"

#include <cstdlib>
#include <optional>

namespace {
// Checks for the library first, so its absence gets the install hint; a failure to load the
// dictionary itself is reported with the language in front.
std::unique_ptr<TDictionary> OpenThroughHunspell(const std::string& affPath,
                                                 const std::string& dicPath,
                                                 const std::string& language, std::string& error) {
    if (!HunspellAvailable()) {
        error = "libhunspell not found (install package libhunspell-1.7-0 or similar)";
        return nullptr;
    }
    try {
        return std::make_unique<THunspellDictionary>(affPath, dicPath, language, true);
    } catch (const std::exception& e) {
        error = language + ": " + e.what();
        return nullptr;
    }
}
} // namespace

std::unique_ptr<TDictionary> OpenDictionary(const TDictionarySources& sources,
                                            const std::string& language, std::string& error,
                                            std::vector<std::string>& notes) {
    const std::string base = IncludeTrailingSlash(sources.Folder) + language;
    const std::string affPath = base + ".aff";
    const std::string dicPath = base + ".dic";
    // Hunspell says what is wrong with missing files, in the words it always has.
    if (!FileExists(affPath) || !FileExists(dicPath))
        return OpenThroughHunspell(affPath, dicPath, language, error);
    // The key needs both files read whole, so it is computed on the first call and reused after
    // that. The lambda refers to locals of this function and must not be called once it has
    // returned.
    std::optional<std::uint64_t> key;
    auto sourceKey = [&] {
        if (!key)
            key = WordFormSourceKey(ReadWholeFile(affPath), ReadWholeFile(dicPath));
        return *key;
    };
    const TWordFormRequest request{sources.Folder, sources.CacheFolder,
                                   language,       affPath,
                                   dicPath,        WordFormSourceStamp(affPath, dicPath),
                                   sourceKey};
    // The paths go along because a compiled dictionary still turns to Hunspell for suggestions and
    // some words.
    auto compiled = [&](std::unique_ptr<TWordFormFile> forms) {
        return std::make_unique<TCompiledDictionary>(std::move(forms), affPath, dicPath, language);
    };
    try {
        if (auto forms = FindWordForms(request, notes))
            return compiled(std::move(forms));
        // A dictionary that holds no words is never compiled.
        if (!DicHoldsWords(ReadWholeFile(dicPath))) {
            // Ends the attempt here: neither the compiler nor Hunspell is tried.
            error = "Dictionary " + language + " holds no words";
            return nullptr;
        }
    } catch (const EInOutError&) {
        // After a failed read Hunspell gets its try at the same files, and error is set only if
        // that fails too.
        return OpenThroughHunspell(affPath, dicPath, language, error);
    }
    if (auto forms = CompileWordForms(request, notes))
        return compiled(std::move(forms));
    // No compiled forms came back, which is no error in itself: Hunspell answers for the whole
    // dictionary.
    return OpenThroughHunspell(affPath, dicPath, language, error);
}

std::string DefaultDictionaryCacheFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path counts; a relative XDG_CACHE_HOME is passed over in favour of HOME.
    if (cacheHome && cacheHome[0] == '/')
        return IncludeTrailingSlash(cacheHome) + "quillmark";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return IncludeTrailingSlash(home) + ".cache/quillmark";
    return {};
}
