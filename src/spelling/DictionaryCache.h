#pragma once

#include "spelling/WordFormFile.h"

#include <memory>
#include <string>
#include <vector>

// Finds the compiled form of a dictionary, or builds it: first <language>.qmwords beside the
// dictionary (compiled with the program), then the cache folder, where a dictionary is compiled
// on first use under a name that holds the key of its files' contents. A file that is damaged,
// truncated or compiled from other files is never used; one in the cache is built again.
struct TWordFormRequest {
    std::string Folder;
    std::string CacheFolder;
    std::string Language;
    std::string AffPath;
    std::string DicPath;
    std::uint64_t SourceKey = 0;
};

// The compiled dictionary, or nullptr when there is none and none can be built or kept (the
// compiler does not support the dictionary, Hunspell is missing, the cache cannot be written):
// the dictionary is then asked through Hunspell. notes receives a line saying why, and one when
// a dictionary was compiled.
std::unique_ptr<TWordFormFile> OpenWordForms(const TWordFormRequest& request,
                                             std::vector<std::string>& notes);

// The cache's file for the request: <cache>/<language>-<key>.qmwords.
std::string CachedWordFormPath(const TWordFormRequest& request);
