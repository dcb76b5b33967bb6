#pragma once

#include "core/Findings.h"

#include <string>

// What a finding is, apart from where in its file it stands: lines move when code is edited
// above, so baselines and fingerprints that held them would count old findings as new.

struct TFindingIdentity {
    std::string Code;
    std::string Path; // relative to the project folder
    std::string Context;
    // The unknown word; for a missing project entry, its message, which names the entry.
    std::string Word;

    auto operator<=>(const TFindingIdentity&) const = default;
};

// The folder that relative paths start from: the checked folder itself, or the folder of the
// checked file.
std::string ProjectFolderOf(const std::string& checkedPath);

// file relative to folder with "/" separators ("../x.cpp" outside it); "" for "".
std::string RelativeToProject(const std::string& file, const std::string& projectFolder);

TFindingIdentity IdentityOf(const TFinding& finding, const std::string& projectFolder);

// 16 hex digits that stay the same as long as the identity does.
std::string Fingerprint(const TFindingIdentity& identity);
