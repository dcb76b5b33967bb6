#pragma once

#include "core/WordSet.h"

#include <string>
#include <vector>

// The files and folders a user chose to ignore, made once for a run so that testing a file
// costs as much however many entries there are. An entry ending in a slash or backslash is a
// folder and takes everything below it; any other entry is one file. ASCII letter case is
// ignored; empty entries match nothing.
class TIgnoredPaths {
public:
    TIgnoredPaths() = default;
    explicit TIgnoredPaths(const std::vector<std::string>& entries);

    bool Contains(const std::string& fileName) const;
    bool Empty() const { return FFiles.empty() && FFolders.empty(); }

private:
    // Both ASCII lower-cased.
    TStringSet FFiles;
    TStringSet FFolders;
};
