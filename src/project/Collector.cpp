#include "project/Collector.h"

#include "core/FileUtil.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "project/FolderListing.h"
#include "project/PathResolution.h"
#include "project/ProjectFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

// The extension of a name as written in a project (either slash separates folders): from the
// last dot of its last part, dot included; "" when there is none or the part starts with it.
std::string::size_type ExtensionStart(const std::string& name) {
    const auto separator = name.find_last_of("/\\");
    const auto partStart = separator == std::string::npos ? 0 : separator + 1;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot <= partStart)
        return std::string::npos;
    return dot;
}

std::string WithDfmExtension(const std::string& name) {
    const auto dot = ExtensionStart(name);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".dfm";
}

bool IsSkippedFolder(const std::string& name) {
    return name[0] == '.' || SameTextAscii(name, "Win32") || SameTextAscii(name, "Debug") ||
           SameTextAscii(name, "Release") || SameTextAscii(name, "backup");
}

// The extension of a folder entry without its dot, lower-cased.
std::string EntryExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return AsciiLower(name.substr(dot + 1));
}

enum class TEntryKind { File, Folder, None };

TEntryKind KindOf(const std::string& path, unsigned char type) {
    if (type == DT_REG)
        return TEntryKind::File;
    if (type == DT_DIR)
        return TEntryKind::Folder;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return TEntryKind::None;
    return S_ISDIR(st.st_mode) ? TEntryKind::Folder : TEntryKind::File;
}

} // namespace

bool IsSingleSourceOrForm(const std::string& path) {
    const std::string ext = AsciiLower(ExtractFileExt(path));
    return ext == ".cpp" || ext == ".h" || ext == ".dfm";
}

namespace {
// The state of one collection.
class TCollector {
public:
    explicit TCollector(const TCollectOptions& options) : FOptions(options) {}

    TCollection Run(const std::string& path) {
        if (DirExists(path)) {
            ScanFolder(path);
        } else if (FileExists(path)) {
            if (IsSingleSourceOrForm(path))
                AddUnique(path);
            else
                ReadProjectFile(path);
        }
        return std::move(FResult);
    }

private:
    bool Takes(const std::string& extension) const {
        return std::find(FOptions.Extensions.begin(), FOptions.Extensions.end(), extension) !=
               FOptions.Extensions.end();
    }

    void AddUnique(const std::string& path) {
        if (FCollected.insert(path).second)
            FResult.Files.push_back(path);
    }

    void ReadProjectFile(const std::string& projectFile) {
        const std::string text = ReadTextFile(projectFile, FOptions.FallbackCodepage);
        const std::string projectDir = ExtractFileDir(projectFile);
        for (const TListedName& listed : ListedNames(text))
            AddProjectEntry(projectFile, projectDir, listed);
    }

    void AddProjectEntry(const std::string& projectFile, const std::string& projectDir,
                         const TListedName& listed) {
        const std::string full = ResolveFile(projectDir, listed.Name, &FListings);
        if (full.empty()) {
            FResult.Findings.Add(fcFile, fsWarning, projectFile, 0, "project",
                                 "File listed in project not found: " + listed.Written);
            return;
        }
        AddUnique(full);
        if (Takes("dfm")) {
            const std::string form =
                ResolveFile(projectDir, WithDfmExtension(listed.Name), &FListings);
            if (!form.empty())
                AddUnique(form);
        }
    }

    void ScanFolder(const std::string& dir) {
        // Links to folders are followed, but a folder is never scanned twice, so a cycle of
        // links cannot make the scan endless.
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !FVisitedDirs.insert({st.st_dev, st.st_ino}).second)
            return;
        const std::string prefix = IncludeTrailingSlash(dir);
        TDir listing(dir);
        while (const dirent* entry = listing.Next()) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = prefix + name;
            switch (KindOf(path, entry->d_type)) {
            case TEntryKind::File:
                if (Takes(EntryExtension(name)))
                    AddUnique(path);
                break;
            case TEntryKind::Folder:
                if (!IsSkippedFolder(name))
                    ScanFolder(path);
                break;
            case TEntryKind::None:
                break;
            }
        }
    }

    const TCollectOptions& FOptions;
    TCollection FResult;
    // What has been added, for constant-time duplicate tests on large trees.
    std::unordered_set<std::string> FCollected;
    std::set<std::pair<unsigned long, unsigned long>> FVisitedDirs;
    TFolderListings FListings;
};

} // namespace

TCollection Collect(const std::string& path, const TCollectOptions& options) {
    return TCollector(options).Run(path);
}
