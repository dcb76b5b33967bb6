#include "core/SettingsMerge.h"

#include <optional>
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

namespace {
std::vector<std::string> EachOnce(const std::vector<std::string>& list) {
    std::vector<std::string> unique;
    TEntrySet listed;
    for (const std::string& entry : list)
        AppendOnce(unique, listed, entry);
    return unique;
}

// When one side changed nothing since loading, the other side's list is the newest, in its own
// order, with what it removed or moved.
std::optional<std::vector<std::string>> OneSidedChange(const std::vector<std::string>& loaded,
                                                       const std::vector<std::string>& current,
                                                       const std::vector<std::string>& onDisk) {
    if (current == loaded)
        return EachOnce(onDisk);
    if (onDisk == loaded)
        return EachOnce(current);
    return std::nullopt;
}

// The entries of a recent list used here since it was loaded. A use moves an entry to the end,
// so the entries not used keep their loaded order at the start of current: what follows the
// longest start of current that is in loaded's order was used.
TEntrySet UsedEntries(const std::vector<std::string>& loaded,
                      const std::vector<std::string>& current) {
    size_t untouched = 0;
    size_t at = 0;
    for (; untouched < current.size(); ++untouched, ++at) {
        while (at < loaded.size() && loaded[at] != current[untouched])
            ++at;
        if (at == loaded.size())
            break;
    }
    return TEntrySet(current.begin() + static_cast<std::ptrdiff_t>(untouched), current.end());
}
} // namespace

std::vector<std::string> MergeListChanges(const std::vector<std::string>& loaded,
                                          const std::vector<std::string>& current,
                                          const std::vector<std::string>& onDisk) {
    if (std::optional<std::vector<std::string>> merged = OneSidedChange(loaded, current, onDisk))
        return *merged;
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
    if (std::optional<std::vector<std::string>> merged = OneSidedChange(loaded, current, onDisk))
        return *merged;
    const TEntrySet removed = RemovedEntries(loaded, current);
    const TEntrySet held = SetOf(current);
    const TEntrySet known = SetOf(loaded);
    const TEntrySet onDiskEntries = SetOf(onDisk);
    const TEntrySet used = UsedEntries(loaded, current);
    std::vector<std::string> merged;
    TEntrySet listed;
    for (const std::string& entry : onDisk)
        if (!removed.contains(entry) && !held.contains(entry))
            AppendOnce(merged, listed, entry);
    // An entry loaded, not used here and gone from the file was removed there.
    for (const std::string& entry : current)
        if (onDiskEntries.contains(entry) || !known.contains(entry) || used.contains(entry))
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
