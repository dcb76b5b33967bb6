#include "spelling/HunspellApi.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"

#include <array>
#include <dlfcn.h>
#include <mutex>

namespace {

using THandle = void*;
using TCreate = THandle (*)(const char* affPath, const char* dicPath);
using TDestroy = void (*)(THandle handle);
using TSpell = int (*)(THandle handle, const char* word);
using TSuggest = int (*)(THandle handle, char*** list, const char* word);
using TFreeList = void (*)(THandle handle, char*** list, int count);
using TGetDicEncoding = char* (*)(THandle handle);

constexpr std::array<const char*, 6> HunspellLibNames = {
    "libhunspell-1.7.so.0", "libhunspell-1.6.so.0",  "libhunspell-1.7.so",
    "libhunspell.so",       "libhunspell-1.7-0.dll", "libhunspell.dll"};

struct TLibrary {
    bool Tried = false;
    void* Module = nullptr;
    TCreate Create = nullptr;
    TDestroy Destroy = nullptr;
    TSpell Spell = nullptr;
    TSuggest Suggest = nullptr;
    TFreeList FreeList = nullptr;
    TGetDicEncoding GetDicEncoding = nullptr;
    // Dictionaries still alive; the library is only unloaded at exit when none is left, since a
    // dictionary owned by a static object may be destroyed after this module's statics.
    int LiveHandles = 0;
};

// Constant-initialised and trivially destructible, so it is usable at any point of start-up
// and shut-down.
constinit TLibrary Library;
// Dictionaries may be opened by several threads at once.
constinit std::mutex LibraryMutex;

template <typename TFunction> bool Resolve(TFunction& function, const char* name) {
    function = reinterpret_cast<TFunction>(::dlsym(Library.Module, name));
    return function != nullptr;
}

bool ResolveAll() {
    return Resolve(Library.Create, "Hunspell_create") &&
           Resolve(Library.Destroy, "Hunspell_destroy") &&
           Resolve(Library.Spell, "Hunspell_spell") &&
           Resolve(Library.Suggest, "Hunspell_suggest") &&
           Resolve(Library.FreeList, "Hunspell_free_list") &&
           Resolve(Library.GetDicEncoding, "Hunspell_get_dic_encoding");
}

void Unload() {
    ::dlclose(Library.Module);
    Library = TLibrary{.Tried = true};
}

struct TUnloadAtExit {
    ~TUnloadAtExit() {
        if (Library.Module && Library.LiveHandles == 0)
            Unload();
    }
};

void LoadOnce() {
    Library.Tried = true;
    for (const char* name : HunspellLibNames) {
        Library.Module = ::dlopen(name, RTLD_LAZY);
        if (Library.Module)
            break;
    }
    if (!Library.Module)
        return;
    // A library that lacks a function is unusable; the other names are not tried, as a second
    // copy of the library is unlikely to be any better.
    if (!ResolveAll()) {
        Unload();
        return;
    }
    static TUnloadAtExit unloader;
}

// The same encoding may be named with other letter case and hyphens ("UTF-8", "utf8"); a
// dictionary that names none is taken for UTF-8.
std::string CanonicalEncoding(const std::string& name) {
    return name.empty() ? "utf8" : RemoveChar(AsciiLower(name), '-');
}

constexpr const char* ProgramEncoding = "utf8";

} // namespace

bool HunspellAvailable() {
    // Threads that open dictionaries at once make the one attempt together.
    static std::once_flag attempt;
    std::call_once(attempt, LoadOnce);
    return Library.Module != nullptr;
}

THunspell::THunspell(const std::string& affPath, const std::string& dicPath,
                     const std::string& language)
    : FLanguage(language) {
    if (!HunspellAvailable())
        throw EHunspellError("libhunspell not found");
    if (!FileExists(affPath) || !FileExists(dicPath))
        throw EHunspellError("Dictionary files not found: " + dicPath);
    {
        // Hunspell shares its character tables between dictionaries and sets them up and takes
        // them down unguarded: dictionaries are made and destroyed one at a time.
        const std::lock_guard lock(LibraryMutex);
        FHandle = Library.Create(affPath.c_str(), dicPath.c_str());
        if (FHandle)
            ++Library.LiveHandles;
    }
    if (!FHandle)
        throw EHunspellError("Cannot load dictionary: " + dicPath);
    const char* encoding = Library.GetDicEncoding(FHandle);
    FEncoding = AsciiLower(encoding ? encoding : "");
    std::string probe;
    FConvert = CanonicalEncoding(FEncoding) != ProgramEncoding &&
               ConvertEncoding(ProgramEncoding, FEncoding, "", probe);
}

THunspell::~THunspell() {
    if (!FHandle)
        return;
    const std::lock_guard lock(LibraryMutex);
    Library.Destroy(FHandle);
    --Library.LiveHandles;
}

// A word the dictionary's encoding cannot represent is passed as it is: dropping the characters
// that do not convert could make it match a different, correct word.
std::string THunspell::ToDictionary(const std::string& word) const {
    std::string converted;
    if (!FConvert || !ConvertEncoding(ProgramEncoding, FEncoding, word, converted))
        return word;
    std::string back;
    ConvertEncoding(FEncoding, ProgramEncoding, converted, back);
    return back == word ? converted : word;
}

std::string THunspell::FromDictionary(const char* text) const {
    std::string converted;
    if (FConvert && ConvertEncoding(FEncoding, ProgramEncoding, text, converted))
        return converted;
    return text;
}

bool THunspell::Spell(const std::string& word) {
    return Library.Spell(FHandle, ToDictionary(word).c_str()) != 0;
}

void THunspell::Suggest(const std::string& word, std::vector<std::string>& list, int maxCount) {
    char** suggestions = nullptr;
    const int count = Library.Suggest(FHandle, &suggestions, ToDictionary(word).c_str());
    for (int i = 0; i < count && i < maxCount; ++i)
        list.push_back(FromDictionary(suggestions[i]));
    // The list is released whole even when fewer entries were taken.
    if (suggestions)
        Library.FreeList(FHandle, &suggestions, count);
}

std::string DictionaryFolder() {
    const std::string besideExecutable = ExtractFileDir(ExecutablePath()) + "/dict";
    if (DirExists(besideExecutable))
        return besideExecutable;
    return IncludeTrailingSlash(CurrentDir()) + "dict";
}
