// Two programs saving one settings file. The bytes are three settings texts split at "\n--\n"
// (a line no JSON text holds): the file as this program loaded it, as this program holds it when
// it saves, and as another program left it meanwhile. The lists are merged directly and through
// a save, and whatever is saved loads again to the same text.
#include "core/Settings.h"
#include "core/SettingsMerge.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <unistd.h>
#include <unordered_set>

namespace {
using TList = std::vector<std::string>;
using TEntrySet = std::unordered_set<std::string>;

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

struct TSides {
    std::string Base, Ours, Theirs;
};

TSides Split(std::string_view bytes) {
    std::string parts[3];
    for (std::string& part : parts) {
        const size_t separator = bytes.find("\n--\n");
        part = bytes.substr(0, separator);
        bytes =
            separator == std::string_view::npos ? std::string_view() : bytes.substr(separator + 4);
    }
    return {parts[0], parts[1], parts[2]};
}

TSettingsLists ListsOf(const TAppSettings& settings) {
    return {settings.spelling.ignoreWords, settings.general.ignoredPaths,
            settings.mruProjects.Items(), settings.mruFolders.Items()};
}

bool operator==(const TSettingsLists& a, const TSettingsLists& b) {
    return a.IgnoreWords == b.IgnoreWords && a.IgnoredPaths == b.IgnoredPaths &&
           a.RecentProjects == b.RecentProjects && a.RecentFolders == b.RecentFolders;
}

TList Unique(const TList& list) {
    TList unique;
    TEntrySet seen;
    for (const std::string& entry : list)
        if (seen.insert(entry).second)
            unique.push_back(entry);
    return unique;
}

// What holds for every list: each entry once and from one of the sides, what was added on either
// side is kept, what was removed here is gone, and a side that changed nothing takes the other
// side's list as it is.
void CheckMergedList(const TList& base, const TList& ours, const TList& theirs,
                     const TList& merged) {
    const TEntrySet inBase(base.begin(), base.end()), inOurs(ours.begin(), ours.end()),
        inTheirs(theirs.begin(), theirs.end()), inMerged(merged.begin(), merged.end());
    Require(inMerged.size() == merged.size());
    for (const std::string& entry : merged)
        Require(inOurs.contains(entry) || inTheirs.contains(entry));
    for (const TList* side : {&ours, &theirs})
        for (const std::string& entry : *side)
            Require(inBase.contains(entry) || inMerged.contains(entry));
    for (const std::string& entry : base)
        Require(inOurs.contains(entry) || !inMerged.contains(entry));
    if (ours == base)
        Require(merged == Unique(theirs));
    if (theirs == base)
        Require(merged == Unique(ours));
}

// An ignore list entry that the other side removed stays removed.
void CheckRemovedThere(const TList& base, const TList& ours, const TList& theirs,
                       const TList& merged) {
    const TEntrySet inOurs(ours.begin(), ours.end()), inTheirs(theirs.begin(), theirs.end()),
        inMerged(merged.begin(), merged.end());
    for (const std::string& entry : base)
        if (inOurs.contains(entry) && !inTheirs.contains(entry))
            Require(!inMerged.contains(entry));
}

TSettingsLists CheckedMerge(const TSettingsLists& base, const TSettingsLists& ours,
                            const TSettingsLists& theirs) {
    const TSettingsLists merged = MergeSettingsLists(base, ours, theirs);
    CheckMergedList(base.IgnoreWords, ours.IgnoreWords, theirs.IgnoreWords, merged.IgnoreWords);
    CheckMergedList(base.IgnoredPaths, ours.IgnoredPaths, theirs.IgnoredPaths, merged.IgnoredPaths);
    CheckMergedList(base.RecentProjects, ours.RecentProjects, theirs.RecentProjects,
                    merged.RecentProjects);
    CheckMergedList(base.RecentFolders, ours.RecentFolders, theirs.RecentFolders,
                    merged.RecentFolders);
    CheckRemovedThere(base.IgnoreWords, ours.IgnoreWords, theirs.IgnoreWords, merged.IgnoreWords);
    CheckRemovedThere(base.IgnoredPaths, ours.IgnoredPaths, theirs.IgnoredPaths,
                      merged.IgnoredPaths);
    return merged;
}

// The lists as settings hold them: the recent lists keep their newest entries only.
TSettingsLists AsHeld(TSettingsLists lists) {
    TMru mru;
    mru.Assign(std::move(lists.RecentProjects));
    lists.RecentProjects = mru.Items();
    mru.Assign(std::move(lists.RecentFolders));
    lists.RecentFolders = mru.Items();
    return lists;
}

// In memory where there is a tmpfs: every save syncs the file to its disk.
const std::string& SettingsFile() {
    static const std::string file = [] {
        char inMemory[] = "/dev/shm/qmfuzzcfg.XXXXXX";
        char onDisk[] = "/tmp/qmfuzzcfg.XXXXXX";
        const char* folder = ::mkdtemp(inMemory);
        if (!folder)
            folder = ::mkdtemp(onDisk);
        if (!folder)
            std::abort();
        return std::string(folder) + "/q.cfg";
    }();
    return file;
}

void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TakeValues(TAppSettings& settings, const TAppSettings& from) {
    settings.frmMain = from.frmMain;
    settings.general = from.general;
    settings.tabOrder = from.tabOrder;
    settings.spelling = from.spelling;
    settings.tabOrderPage = from.tabOrderPage;
    settings.spellingPage = from.spellingPage;
    settings.mruProjects = from.mruProjects;
    settings.mruFolders = from.mruFolders;
}

// The file holds base when this program loads it and theirs when it saves ours.
void CheckSave(const TSides& sides, const TAppSettings& ours, const TSettingsLists& expected) {
    const std::string& file = SettingsFile();
    WriteFile(file, sides.Base);
    TAppSettings saver(file);
    saver.Load();
    TakeValues(saver, ours);
    WriteFile(file, sides.Theirs);
    saver.Save();
    Require(ListsOf(saver) == expected);
    TAppSettings reloaded(file);
    reloaded.Load();
    Require(reloaded.LoadProblem().empty());
    Require(reloaded.ToText() == saver.ToText());
    for (const std::string& name : {file, file + ".bad", file + ".lock"})
        std::remove(name.c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TSides sides = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    TAppSettings base(SettingsFile()), ours(SettingsFile()), theirs(SettingsFile());
    const bool baseRead = base.FromText(sides.Base).empty();
    ours.FromText(sides.Ours);
    const bool theirsRead = theirs.FromText(sides.Theirs).empty();
    const TSettingsLists merged = CheckedMerge(ListsOf(base), ListsOf(ours), ListsOf(theirs));
    // A file that could not be read is set aside, one that cannot be read now is not merged
    // with: either way this program's lists are saved.
    const bool merges = baseRead && theirsRead;
    CheckSave(sides, ours, merges ? AsHeld(merged) : ListsOf(ours));
    return 0;
}
