#include "core/IgnoredPaths.h"

#include "core/TextUtil.h"

#include <string_view>

TIgnoredPaths::TIgnoredPaths(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (entry.empty())
            continue;
        const bool folder = entry.back() == '/' || entry.back() == '\\';
        (folder ? FFolders : FFiles).insert(AsciiLower(entry));
    }
}

bool TIgnoredPaths::Contains(const std::string& fileName) const {
    if (Empty())
        return false;
    const std::string name = AsciiLower(fileName);
    if (FFiles.contains(name))
        return true;
    if (FFolders.empty())
        return false;
    // Every folder the file lies in, from the outermost; the file's own name is never one.
    const std::string_view path = name;
    for (size_t end = 0; end + 1 < path.size(); ++end)
        if ((path[end] == '/' || path[end] == '\\') && FFolders.contains(path.substr(0, end + 1)))
            return true;
    return false;
}
