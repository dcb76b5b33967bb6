#include "spelling/Dictionary.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"
#include "spelling/HunspellDictionary.h"

#include <charconv>
#include <cstdlib>

namespace {
// A word list (.dic) starts with the number of its words, one a line after it. An empty or
// garbage file loads without complaint and then knows no word at all, so every word of a run
// would be reported.
bool DictionaryHoldsWords(const std::string& dicPath) {
    std::string text;
    try {
        text = ReadWholeFile(dicPath);
    } catch (const EInOutError&) {
        // Loading it says what is wrong.
        return true;
    }
    if (std::string_view(text).starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    const size_t firstLineEnd = text.find('\n');
    long count = 0;
    const char* first = text.data();
    const auto [end, error] = std::from_chars(first, first + text.size(), count);
    if (error != std::errc() || count <= 0 || firstLineEnd == std::string::npos)
        return false;
    return text.find_first_not_of(" \t\r\n", firstLineEnd) != std::string::npos;
}
} // namespace

std::unique_ptr<TDictionary> OpenDictionary(const TDictionarySources& sources,
                                            const std::string& language, std::string& error,
                                            std::vector<std::string>& notes) {
    (void)notes;
    const std::string base = IncludeTrailingSlash(sources.Folder) + language;
    if (FileExists(base + ".dic") && !DictionaryHoldsWords(base + ".dic")) {
        error = "Dictionary " + language + " holds no words";
        return nullptr;
    }
    if (!HunspellAvailable()) {
        error = "libhunspell not found (install package libhunspell-1.7-0 or similar)";
        return nullptr;
    }
    try {
        return std::make_unique<THunspellDictionary>(base + ".aff", base + ".dic", language, true);
    } catch (const std::exception& e) {
        error = language + ": " + e.what();
        return nullptr;
    }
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
