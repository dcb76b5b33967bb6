#include "project/Collector.h"

#include "core/FileUtil.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "project/FolderListing.h"
#include "project/PathResolution.h"
#include "project/ProjectFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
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

std::string WithExtension(const std::string& name, const char* extension) {
    const auto dot = ExtensionStart(name);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}

bool IsUnitSource(const std::string& name) {
    const auto dot = ExtensionStart(name);
    const std::string extension = dot == std::string::npos ? "" : AsciiLower(name.substr(dot));
    return extension == ".cpp" || extension == ".c" || extension == ".cc" || extension == ".cxx";
}

// A name the IDE would expand ("$(BDS)\source\x.cpp"); it cannot be resolved here.
bool HoldsMacro(const std::string& name) {
    return name.find("$(") != std::string::npos;
}

// Groups may hold Delphi projects, which have no C/C++ to check.
bool IsDelphiProject(const std::string& name) {
    const auto dot = ExtensionStart(name);
    const std::string extension = dot == std::string::npos ? "" : AsciiLower(name.substr(dot));
    return extension == ".dproj" || extension == ".dpr" || extension == ".dpk";
}

// Deeper chains of groups listing groups are no real project: they are reported, not read.
constexpr size_t DeepestGroup = 100;

// What is reported about one project or group file while it is read.
struct TProjectState {
    std::string File;
    std::string Dir;
    // Units bring their headers along: the format never lists headers itself.
    bool BringHeaders = false;
    // Names listed, found or not; none at all means the file is no project.
    int Entries = 0;
    // The messages of the missing names reported, so that a name listed again is reported once.
    std::set<std::string> Reported;
    // The names holding a macro, in the order met.
    std::vector<std::string> MacroNames;
};

// A group being read: its state, its entries and the next of its projects to read.
struct TOpenGroup {
    TProjectState State;
    TProjectEntries Entries;
    size_t Next = 0;
};

std::string MacroMessage(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return "1 listed name holds a macro that cannot be expanded here and was not checked: " +
               names.front();
    return Format("%d listed names hold a macro that cannot be expanded here and were not "
                  "checked, for example: %s",
                  static_cast<int>(names.size()), names.front().c_str());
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
                ReadProjectFile(path, ReadTextFile(path, FOptions.FallbackCodepage), true);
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

    void ReadProjectFile(const std::string& projectFile, const std::string& text, bool topLevel) {
        std::optional<TProjectEntries> entries = ReadEntries(projectFile, text);
        if (!entries)
            return;
        if (entries->Format == TProjectFormat::Group) {
            FResult.Group = FResult.Group || topLevel;
            ReadGroups(projectFile, std::move(*entries), topLevel);
            return;
        }
        TProjectState project = StateOf(projectFile, *entries);
        ++FResult.ProjectsRead;
        ReadProject(project, *entries);
        FinishProject(project, topLevel);
    }

    std::optional<TProjectEntries> ReadEntries(const std::string& projectFile,
                                               const std::string& text) {
        FReadProjects.insert(projectFile);
        FResult.ListingFiles.push_back(projectFile);
        try {
            return ReadProjectEntries(text);
        } catch (const EPatternError& error) {
            // Taking what was found so far would pass a project checked in part as clean.
            FResult.Findings
                .Add(fcFile, fsError, projectFile, 0, "project",
                     "Project file could not be read: " + std::string(error.what()))
                .Rule = TRule::ProjectNotRead;
            return std::nullopt;
        }
    }

    static TProjectState StateOf(const std::string& projectFile, const TProjectEntries& entries) {
        TProjectState project;
        project.File = projectFile;
        project.Dir = ExtractFileDir(projectFile);
        project.BringHeaders = entries.Format == TProjectFormat::Builder;
        return project;
    }

    // What is said about a project or group once all its entries are read.
    void FinishProject(const TProjectState& project, bool topLevel) {
        if (!project.MacroNames.empty())
            FResult.Findings
                .Add(fcFile, fsInfo, project.File, 0, "project", MacroMessage(project.MacroNames))
                .Rule = TRule::ProjectEntryWithMacro;
        if (project.Entries > 0)
            return;
        const std::string message = "No project entries found in " + ExtractFileName(project.File);
        FResult.Findings.Add(fcFile, fsError, project.File, 0, "project", message).Rule =
            TRule::NoProjectEntries;
        if (topLevel)
            FResult.NoEntries = message;
    }

    void ReadProject(TProjectState& project, const TProjectEntries& entries) {
        std::string mainSource;
        if (entries.MainSource) {
            ++project.Entries;
            mainSource =
                Resolve(project, *entries.MainSource, "File listed in project not found: ");
            // A library's main source (.bpf) only lists its units; it is not compiled.
            if (!mainSource.empty() && HasListedExtension(mainSource))
                AddUnit(project, entries.MainSource->Name, mainSource);
        }
        for (const TListedName& objectFile : entries.ObjectFiles) {
            ++project.Entries;
            AddObjectFile(project, objectFile);
        }
        for (const TListedName& listed : entries.Files) {
            ++project.Entries;
            AddEntry(project, listed);
        }
        if (mainSource.empty())
            return;
        FResult.ListingFiles.push_back(mainSource);
        const std::optional<std::string> text = ReadListedFile(project, mainSource);
        if (!text)
            return;
        try {
            for (const TListedName& listed : MainSourceUnits(*text))
                AddEntry(project, listed);
        } catch (const EPatternError& error) {
            FResult.Findings
                .Add(fcFile, fsError, mainSource, 0, "project",
                     "Main source could not be read for its units: " + std::string(error.what()))
                .Rule = TRule::ProjectNotRead;
        }
    }

    // The text of a file that a project names; what cannot be read becomes a finding and leaves
    // the rest of the collection to go on.
    std::optional<std::string> ReadListedFile(const TProjectState& project,
                                              const std::string& file) {
        try {
            return ReadTextFile(file, FOptions.FallbackCodepage);
        } catch (const EInOutError& error) {
            FResult.Findings.Add(fcFile, fsError, project.File, 0, "project", error.what()).Rule =
                TRule::FileNotRead;
            return std::nullopt;
        }
    }

    // A group and the groups it lists, depth first, on a stack of their own: a chain of groups
    // each listing the next may be as long as files allow, and would overflow the call stack.
    void ReadGroups(const std::string& groupFile, TProjectEntries entries, bool topLevel) {
        std::vector<TOpenGroup> open;
        OpenGroup(open, groupFile, std::move(entries));
        while (!open.empty()) {
            TOpenGroup& group = open.back();
            if (group.Next == group.Entries.Projects.size()) {
                FinishProject(group.State, topLevel && open.size() == 1);
                open.pop_back();
                continue;
            }
            const TListedName& member = group.Entries.Projects[group.Next++];
            ++group.State.Entries;
            if (IsDelphiProject(member.Name))
                continue;
            const std::string full =
                Resolve(group.State, member, "Project listed in group not found: ");
            if (full.empty() || FReadProjects.contains(full))
                continue;
            // Only the opened file itself stops the collection when it cannot be read.
            const std::optional<std::string> text = ReadListedFile(group.State, full);
            if (!text)
                continue;
            std::optional<TProjectEntries> memberEntries = ReadEntries(full, *text);
            if (!memberEntries)
                continue;
            if (memberEntries->Format != TProjectFormat::Group) {
                TProjectState project = StateOf(full, *memberEntries);
                ++FResult.ProjectsRead;
                ReadProject(project, *memberEntries);
                FinishProject(project, false);
            } else if (open.size() >= DeepestGroup) {
                ReportTooDeep(open, full);
            } else {
                OpenGroup(open, full, std::move(*memberEntries));
            }
        }
    }

    void OpenGroup(std::vector<TOpenGroup>& open, const std::string& groupFile,
                   TProjectEntries entries) {
        open.push_back({StateOf(groupFile, entries), std::move(entries), 0});
        TProjectState& group = open.back().State;
        for (const std::string& target : open.back().Entries.TargetsWithoutProject) {
            ++group.Entries;
            ReportMissing(group, "Project listed in group not found: " + target +
                                     " (no rule names its project file)");
        }
    }

    void ReportTooDeep(std::vector<TOpenGroup>& open, const std::string& groupFile) {
        std::string chain;
        for (const TOpenGroup& group : open)
            chain += ExtractFileName(group.State.File) + " > ";
        chain += ExtractFileName(groupFile);
        FResult.Findings
            .Add(fcFile, fsError, open.back().State.File, 0, "project",
                 "Groups nested deeper than " + std::to_string(DeepestGroup) +
                     " levels, not read: " + chain)
            .Rule = TRule::ProjectNotRead;
    }

    // The full path of an existing file that a listed name names; "" (and a finding, or a note
    // of the macro) when there is none.
    std::string Resolve(TProjectState& project, const TListedName& listed,
                        const std::string& missingMessage) {
        if (HoldsMacro(listed.Name)) {
            NoteMacro(project, listed.Written);
            return {};
        }
        if (HasControlCharacter(listed.Name)) {
            ReportMissing(project, "Project entry is not a file name: " + listed.Written);
            return {};
        }
        std::string full = ResolveFile(project.Dir, listed.Name, &FListings);
        if (full.empty())
            ReportMissing(project, missingMessage + listed.Written);
        return full;
    }

    void AddEntry(TProjectState& project, const TListedName& listed) {
        const std::string full = Resolve(project, listed, "File listed in project not found: ");
        if (!full.empty())
            AddUnit(project, listed.Name, full);
    }

    // Object files stand for the unit sources of the same name beside them.
    void AddObjectFile(TProjectState& project, const TListedName& objectFile) {
        if (HoldsMacro(objectFile.Name)) {
            NoteMacro(project, objectFile.Written);
            return;
        }
        if (HasControlCharacter(objectFile.Name)) {
            ReportMissing(project, "Project entry is not a file name: " + objectFile.Written);
            return;
        }
        for (const char* extension : {".cpp", ".c", ".cc", ".cxx"}) {
            const std::string name = WithExtension(objectFile.Name, extension);
            const std::string full = ResolveFile(project.Dir, name, &FListings);
            if (!full.empty()) {
                AddUnit(project, name, full);
                return;
            }
        }
        // Pascal and assembler units, and object files that come ready-made, are built fine
        // but hold no C/C++ to check.
        for (const char* extension : {".pas", ".asm", ".obj"})
            if (!ResolveFile(project.Dir, WithExtension(objectFile.Name, extension), &FListings)
                     .empty())
                return;
        ReportMissing(project,
                      "Source of object file listed in project not found: " + objectFile.Written);
    }

    // A unit's source brings its form along and, where the project never lists headers, its
    // header.
    void AddUnit(const TProjectState& project, const std::string& name, const std::string& full) {
        AddUnique(full);
        if (Takes("dfm"))
            AddSibling(project, name, ".dfm");
        if (!project.BringHeaders || !IsUnitSource(name))
            return;
        for (const char* extension : {".h", ".hpp"})
            if (Takes(extension + 1) && AddSibling(project, name, extension))
                return;
    }

    bool AddSibling(const TProjectState& project, const std::string& name, const char* extension) {
        const std::string full =
            ResolveFile(project.Dir, WithExtension(name, extension), &FListings);
        if (!full.empty())
            AddUnique(full);
        return !full.empty();
    }

    void ReportMissing(TProjectState& project, const std::string& message) {
        if (project.Reported.insert(message).second)
            FResult.Findings.Add(fcFile, fsWarning, project.File, 0, "project", message).Rule =
                TRule::ProjectEntryNotFound;
    }

    void NoteMacro(TProjectState& project, const std::string& name) {
        if (std::find(project.MacroNames.begin(), project.MacroNames.end(), name) ==
            project.MacroNames.end())
            project.MacroNames.push_back(name);
    }

    void ScanFolder(const std::string& dir) {
        // Links to folders are followed, but a folder is never scanned twice, so a cycle of
        // links cannot make the scan endless.
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !FVisitedDirs.insert({st.st_dev, st.st_ino}).second)
            return;
        const std::string prefix = IncludeTrailingSlash(dir);
        TDir listing(dir);
        if (listing.OpenError() != 0) {
            // Its files would be missing from the check without a word.
            FResult.Findings
                .Add(fcFile, fsWarning, dir, 0, "folder",
                     "Cannot read folder: " + dir + ": " + std::strerror(listing.OpenError()))
                .Rule = TRule::FolderNotRead;
            return;
        }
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
    // Project files read, so that a group naming a project twice, or itself, reads it once.
    std::set<std::string> FReadProjects;
};

} // namespace

TCollection Collect(const std::string& path, const TCollectOptions& options) {
    return TCollector(options).Run(path);
}
