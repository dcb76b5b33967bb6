#pragma once

#include <string>
#include <unordered_map>

// Finding the file a project entry names on a file system whose letter case may differ from
// the one the project was written on.

// Folder listings remembered for the length of one collection, so that resolving many names in
// one large folder lists it once.
class TFolderListings {
public:
    // The first entry of dir, in listing order, whose name equals name ignoring ASCII case;
    // nullptr when there is none.
    const std::string* Find(const std::string& dir, const std::string& name);

private:
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> FFolders;
};

// Returns the full path of the existing file that relPath names below baseDir, matching each
// part without regard to ASCII case when the exact spelling does not exist; "" when none.
std::string ResolveFile(const std::string& baseDir, const std::string& relPath,
                        TFolderListings* listings = nullptr);
