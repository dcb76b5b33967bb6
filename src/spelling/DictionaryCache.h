#pragma once

#include "spelling/WordFormFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Finds the compiled form of a dictionary, or builds it: first in the cache folder, where a
// dictionary the program was not shipped with is compiled on first use, then <language>.qmwords
// beside the dictionary (compiled with the program). A compiled file is used only when it is sound
// (header, size, checksum) and was compiled from the dictionary's files as they are now (their
// stamps, or else their contents and the format version); any other is compiled again.
struct TWordFormRequest {
    std::string Folder;
    std::string CacheFolder;
    std::string Language;
    std::string AffPath;
    std::string DicPath;
    // See WordFormSourceStamp and WordFormSourceKey; the key reads the files, so it is asked for
    // only when a stamp differs.
    std::uint64_t SourceStamp = 0;
    std::function<std::uint64_t()> SourceKey;
};

// The sound compiled file made from the request's dictionary, or nullptr; a file found but not
// used gives a line in notes. A shipped file that only the contents vouch for (an installed copy
// whose times of writing differ) is copied into the cache with the copy's stamps.
std::unique_ptr<TWordFormFile> FindWordForms(const TWordFormRequest& request,
                                             std::vector<std::string>& notes);

// Compiles the dictionary into the cache, replacing what is there. nullptr, with a line in notes
// saying why, when it cannot be compiled or kept (the compiler does not support the dictionary,
// Hunspell is missing, the cache cannot be written): the dictionary is then asked through
// Hunspell. A line in notes says when it was compiled.
std::unique_ptr<TWordFormFile> CompileWordForms(const TWordFormRequest& request,
                                                std::vector<std::string>& notes);

// The cache's file for the request: <cache>/<language>-<key of the .dic's path>.qmwords.
std::string CachedWordFormPath(const TWordFormRequest& request);
