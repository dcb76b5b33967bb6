#pragma once

#include <string>
#include <vector>

// Two windows may have the same settings file open. When one saves, the lists of the file are
// not simply replaced: what this program changed since it loaded the file is applied to what the
// file holds now, so that a word or path another window added meanwhile is kept.

// The settings lists that are merged on saving.
struct TSettingsLists {
    std::vector<std::string> IgnoreWords;
    std::vector<std::string> IgnoredPaths;
    // Oldest first, as the recent lists keep them.
    std::vector<std::string> RecentProjects;
    std::vector<std::string> RecentFolders;
};

// A side that changed nothing since loading takes the other side's list. Otherwise the file's
// list without the entries removed here, then the entries added here; each once.
std::vector<std::string> MergeListChanges(const std::vector<std::string>& loaded,
                                          const std::vector<std::string>& current,
                                          const std::vector<std::string>& onDisk);

// A recent list, oldest first. A side that changed nothing since loading takes the other side's
// list. Otherwise the file's entries that were neither removed nor held here, then this
// program's list in its own order, since its latest use is the newest, without the entries the
// file no longer holds unless they were used here since loading; each once.
std::vector<std::string> MergeRecentChanges(const std::vector<std::string>& loaded,
                                            const std::vector<std::string>& current,
                                            const std::vector<std::string>& onDisk);

TSettingsLists MergeSettingsLists(const TSettingsLists& loaded, const TSettingsLists& current,
                                  const TSettingsLists& onDisk);
