#pragma once

#include <cerrno>
#include <dirent.h>

#include <string>

// The entries of one folder, read one by one; a folder that cannot be opened has none.
class TDir {
public:
    explicit TDir(const std::string& path)
        : FDir(::opendir(path.c_str())), FOpenError(FDir ? 0 : errno) {}
    ~TDir() {
        if (FDir)
            ::closedir(FDir);
    }
    TDir(const TDir&) = delete;
    TDir& operator=(const TDir&) = delete;
    dirent* Next() { return FDir ? ::readdir(FDir) : nullptr; }
    // Why the folder could not be opened (an errno value); 0 when it was.
    int OpenError() const { return FOpenError; }

private:
    DIR* FDir;
    int FOpenError;
};
