#include "spelling/DictionaryCache.h"

#include "core/Checksum.h"
#include "core/FileUtil.h"
#include "core/TextUtil.h"
#include "spelling/DictionaryCompiler.h"
#include "spelling/HunspellApi.h"

#include <filesystem>

namespace {
// A language name from the settings becomes part of a file name: only plain characters.
std::string FileNamePart(const std::string& language) {
    std::string part;
    for (const char c : language)
        part += IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' ? c : '_';
    return part;
}

std::unique_ptr<TWordFormFile> TryOpen(const std::string& path, const TWordFormRequest& request,
                                       std::vector<std::string>& notes) {
    if (!FileExists(path))
        return nullptr;
    try {
        return std::make_unique<TWordFormFile>(path, request.SourceStamp, request.SourceKey);
    } catch (const std::exception& e) {
        notes.push_back(std::string(e.what()) + ": not used");
        return nullptr;
    }
}
void KeepRestamped(const TWordFormFile& forms, const std::string& path, std::uint64_t stamp) {
    try {
        std::error_code ignored;
        std::filesystem::create_directories(ExtractFileDir(path), ignored);
        WriteFileAtomic(path, RestampedWordFormFile(forms.Bytes(), stamp));
    } catch (const EInOutError&) {
        // Without a cache every run reads the dictionaries to vouch for the shipped file.
    }
}
} // namespace

std::string CachedWordFormPath(const TWordFormRequest& request) {
    const std::uint64_t place = Checksum64(ExpandPath(request.DicPath));
    return IncludeTrailingSlash(request.CacheFolder) + FileNamePart(request.Language) + "-" +
           Format("%016llx", static_cast<unsigned long long>(place)) + ".qmwords";
}

// An installed or unpacked copy of the program keeps the contents of its dictionaries but not
// always their times of writing, so their stamps differ from those compiled in. Then the
// contents vouch for the shipped file, and a copy of it with the stamps of the copy goes into
// the cache: later runs find it there without reading the dictionaries again. A cached file
// refused once (another version of the program wrote it, or older dictionaries) would be
// refused on every run, so it goes once the shipped file serves.
std::unique_ptr<TWordFormFile> FindWordForms(const TWordFormRequest& request,
                                             std::vector<std::string>& notes) {
    const std::string cached = request.CacheFolder.empty() ? "" : CachedWordFormPath(request);
    const bool hasCached = !cached.empty() && FileExists(cached);
    if (hasCached)
        if (auto forms = TryOpen(cached, request, notes))
            return forms;
    const std::string beside = IncludeTrailingSlash(request.Folder) + request.Language + ".qmwords";
    auto forms = TryOpen(beside, request, notes);
    if (!forms || cached.empty())
        return forms;
    if (!forms->MatchedByStamp() && request.SourceStamp != 0) {
        KeepRestamped(*forms, cached, request.SourceStamp);
    } else if (hasCached) {
        std::error_code ignored;
        std::filesystem::remove(cached, ignored);
    }
    return forms;
}

std::unique_ptr<TWordFormFile> CompileWordForms(const TWordFormRequest& request,
                                                std::vector<std::string>& notes) {
    auto useHunspell = [&](const std::string& why) {
        notes.push_back("Dictionary " + request.Language + " is asked through Hunspell: " + why);
        return nullptr;
    };
    if (request.CacheFolder.empty())
        return useHunspell("no cache folder to compile it into");
    if (!HunspellAvailable())
        return useHunspell("libhunspell not found");
    // A folder that cannot be made is known before seconds are spent compiling for it.
    std::error_code ignored;
    std::filesystem::create_directories(request.CacheFolder, ignored);
    if (!DirExists(request.CacheFolder))
        return useHunspell("cannot create the cache folder " + request.CacheFolder);
    const std::string target = CachedWordFormPath(request);
    try {
        const TCompilation compiled = CompileDictionary(request.AffPath, request.DicPath);
        if (!compiled.Unsupported.empty())
            return useHunspell("the compiler does not support " + compiled.Unsupported);
        // Another process compiling the same dictionary at once writes the same bytes; each
        // writes a file of its own and renames it into place, so neither reads a half file.
        WriteFileAtomic(target, compiled.Bytes);
        notes.push_back("Compiled dictionary " + request.Language + " into " + target);
        return std::make_unique<TWordFormFile>(target, request.SourceStamp, request.SourceKey);
    } catch (const std::exception& e) {
        return useHunspell(e.what());
    }
}
