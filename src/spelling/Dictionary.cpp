#include "spelling/Dictionary.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"
#include "spelling/CompiledDictionary.h"
#include "spelling/DictionaryCache.h"
#include "spelling/HunspellDictionary.h"

#include <charconv>
#include <cstdlib>

namespace {
// A word list (.dic) starts with the number of its words, one a line after it. An empty or
// garbage file loads without complaint and then knows no word at all, so every word of a run
// would be reported.
bool HoldsWords(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const size_t firstLineEnd = text.find('\n');
    long count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || count <= 0 || firstLineEnd == std::string_view::npos)
        return false;
    return text.find_first_not_of(" \t\r\n", firstLineEnd) != std::string_view::npos;
}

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
    TWordFormRequest request{sources.Folder, sources.CacheFolder, language, base + ".aff",
                             base + ".dic"};
    std::string affText;
    std::string dicText;
    try {
        affText = ReadWholeFile(request.AffPath);
        dicText = ReadWholeFile(request.DicPath);
    } catch (const EInOutError&) {
        // Hunspell says what is wrong with them, in the words it always has.
        return OpenThroughHunspell(request.AffPath, request.DicPath, language, error);
    }
    if (!HoldsWords(dicText)) {
        error = "Dictionary " + language + " holds no words";
        return nullptr;
    }
    request.SourceKey = WordFormSourceKey(affText, dicText);
    if (auto forms = OpenWordForms(request, notes))
        return std::make_unique<TCompiledDictionary>(std::move(forms), request.AffPath,
                                                     request.DicPath, language);
    return OpenThroughHunspell(request.AffPath, request.DicPath, language, error);
}

std::string DefaultDictionaryCacheFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome && cacheHome[0] == '/')
        return IncludeTrailingSlash(cacheHome) + "quillmark";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return IncludeTrailingSlash(home) + ".cache/quillmark";
    return {};
}
