/*
 * Finds existing files by names whose letter case may be wrong. ResolveFile walks the path part by
 * part and asks TFolderListings for the real spelling only where the exact one is missing. Sharing
 * one TFolderListings between calls saves listing the same folder again.
 */
#include "project/PathResolution.h"

#include "core/FileUtil.h"
#include "core/TextUtil.h"
#include "project/FolderListing.h"

const std::string* TFolderListings::Find(const std::string& dir, const std::string& name) {
    auto [folder, isNew] = FFolders.try_emplace(dir);
    // Stored even when the folder is empty or cannot be opened, so it is listed only once.
    if (isNew) {
        TDir listing(dir);
        while (const dirent* entry = listing.Next())
            folder->second.try_emplace(AsciiLower(entry->d_name), entry->d_name);
    }
    const auto it = folder->second.find(AsciiLower(name));
    return it == folder->second.end() ? nullptr : &it->second;
}

std::string ResolveFile(const std::string& baseDir, const std::string& relPath,
                        TFolderListings* listings) {
    // The system reads a name only up to a NUL, so "secret.json<NUL>.cpp" would open
    // secret.json; a name holding a control character names no file of a project.
    if (HasControlCharacter(relPath))
        return {};
    TFolderListings ownListings;
    TFolderListings& folders = listings ? *listings : ownListings;
    std::string cur = baseDir;
    while (cur.size() > 1 && cur.back() == '/')
        cur.pop_back();
    for (const std::string& part : SplitString(ReplaceChar(relPath, '\\', '/'), '/')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            cur = ExtractFileDir(cur);
            continue;
        }
        const std::string exact = IncludeTrailingSlash(cur) + part;
        if (PathExists(exact)) {
            cur = exact;
            continue;
        }
        const std::string* found = folders.Find(cur, part);
        if (!found)
            return {};
        cur = IncludeTrailingSlash(cur) + *found;
    }
    // The walk accepts folders as well, so the end of it must still prove to be a file.
    return FileExists(cur) ? cur : std::string();
}
