#pragma once

#include <string>

// An advisory lock (flock) on a lock file, held for as long as the object lives, so that two
// programs writing the same file take turns. The lock is on a file of its own because the file
// it guards is replaced by a rename, which would take a lock on it along.
class TFileLock {
public:
    // Waits until the lock is free. A lock file that cannot be opened or created gives no lock:
    // the write it guards then goes ahead alone, as it would without this.
    explicit TFileLock(const std::string& lockFile);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Locked() const { return FFd >= 0; }

private:
    int FFd = -1;
};
