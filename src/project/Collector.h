#pragma once

#include "core/Findings.h"

#include <string>
#include <vector>

// Turns a path into the list of files to check.

struct TCollectOptions {
    // Extensions a folder scan takes, lower-case, without the dot.
    std::vector<std::string> Extensions;
    // Code page of a project file that is not UTF-8.
    std::string FallbackCodepage;
};

struct TCollection {
    // Full paths, each once, in the order found.
    std::vector<std::string> Files;
    // The project and group files and main sources read for their entries.
    std::vector<std::string> ListingFiles;
    // Project entries that name no existing file, names not checked, projects without entries.
    TFindingList Findings;
    // Whether the path is a project group, and how many of its projects were read.
    bool Group = false;
    int ProjectsRead = 0;
    // When the path is a project or group file from which no entry at all could be read: the
    // message of the File/Error finding that says so; "" otherwise.
    std::string NoEntries;
};

// Whether Collect takes the file alone: a ".cpp", ".h" or ".dfm" file, in any letter case.
bool IsSingleSourceOrForm(const std::string& path);

// Collects what path holds: a folder is scanned recursively by extension, a ".cpp", ".h" or
// ".dfm" file is taken alone, any other file is read as a project file whose listed names are
// resolved below its folder (a source bringing its form file along), or as a project group whose
// projects are collected in turn. Nothing at path yields an empty collection. Raises EInOutError
// when a project file exists but cannot be read.
TCollection Collect(const std::string& path, const TCollectOptions& options);
