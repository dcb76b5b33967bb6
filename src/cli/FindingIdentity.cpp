#include "cli/FindingIdentity.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"

#include <cstdint>
#include <filesystem>

std::string ProjectFolderOf(const std::string& checkedPath) {
    return DirExists(checkedPath) ? checkedPath : ExtractFileDir(checkedPath);
}

std::string RelativeToProject(const std::string& file, const std::string& projectFolder) {
    if (file.empty())
        return {};
    return std::filesystem::path(file).lexically_relative(projectFolder).generic_string();
}

TFindingIdentity IdentityOf(const TFinding& finding, const std::string& projectFolder) {
    // Every missing entry of a project is reported at the project file: only the message names
    // the entry (as the project writes it, so the same in every copy), and without it one
    // recorded missing entry would stand for any other.
    const bool namedByMessage = finding.Rule == TRule::ProjectEntryNotFound;
    return {std::string(RuleCode(finding.Rule)), RelativeToProject(finding.FileName, projectFolder),
            finding.Context, namedByMessage ? finding.Message : finding.Word};
}

std::string Fingerprint(const TFindingIdentity& identity) {
    // FNV-1a over the fields, each ended by a NUL so that no two identities run together.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::string* field :
         {&identity.Code, &identity.Path, &identity.Context, &identity.Word}) {
        for (const char c : *field + '\0') {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    return Format("%016llx", static_cast<unsigned long long>(hash));
}
