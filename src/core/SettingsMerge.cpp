#include "core/SettingsMerge.h"

#include <unordered_set>

namespace {
using TEntrySet = std::unordered_set<std::string>;

TEntrySet SetOf(const std::vector<std::string>& entries) {
    return TEntrySet(entries.begin(), entries.end());
}

// Entries of loaded that current no longer holds.
TEntrySet RemovedEntries(const std::vector<std::string>& loaded,
                         const std::vector<std::string>& current) {
    const TEntrySet kept = SetOf(current);
    TEntrySet removed;
    for (const std::string& entry : loaded)
        if (!kept.contains(entry))
            removed.insert(entry);
    return removed;
}

void AppendOnce(std::vector<std::string>& list, TEntrySet& listed, const std::string& entry) {
    if (listed.insert(entry).second)
        list.push_back(entry);
}
} // namespace

std::vector<std::string> MergeListChanges(const std::vector<std::string>& loaded,
                                          const std::vector<std::string>& current,
                                          const std::vector<std::string>& onDisk) {
    const TEntrySet removed = RemovedEntries(loaded, current);
    const TEntrySet known = SetOf(loaded);
    std::vector<std::string> merged;
    TEntrySet listed;
    for (const std::string& entry : onDisk)
        if (!removed.contains(entry))
            AppendOnce(merged, listed, entry);
    for (const std::string& entry : current)
        if (!known.contains(entry))
            AppendOnce(merged, listed, entry);
    return merged;
}

std::vector<std::string> MergeRecentChanges(const std::vector<std::string>& loaded,
                                            const std::vector<std::string>& current,
                                            const std::vector<std::string>& onDisk) {
    const TEntrySet removed = RemovedEntries(loaded, current);
    const TEntrySet used = SetOf(current);
    std::vector<std::string> merged;
    TEntrySet listed;
    for (const std::string& entry : onDisk)
        if (!removed.contains(entry) && !used.contains(entry))
            AppendOnce(merged, listed, entry);
    for (const std::string& entry : current)
        AppendOnce(merged, listed, entry);
    return merged;
}

TSettingsLists MergeSettingsLists(const TSettingsLists& loaded, const TSettingsLists& current,
                                  const TSettingsLists& onDisk) {
    return {
        MergeListChanges(loaded.IgnoreWords, current.IgnoreWords, onDisk.IgnoreWords),
        MergeListChanges(loaded.IgnoredPaths, current.IgnoredPaths, onDisk.IgnoredPaths),
        MergeRecentChanges(loaded.RecentProjects, current.RecentProjects, onDisk.RecentProjects),
        MergeRecentChanges(loaded.RecentFolders, current.RecentFolders, onDisk.RecentFolders)};
}
