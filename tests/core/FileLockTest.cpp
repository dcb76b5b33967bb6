#include "core/FileLock.h"
#include "TestUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Whether another open of the file could take the lock now.
bool LockIsFree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return free;
}
} // namespace

TEST(FileLock, IsHeldForTheObjectsLifetime) {
    TTempDir dir;
    const std::string path = dir / "q.cfg.lock";
    {
        const TFileLock lock(path);
        EXPECT_TRUE(lock.Locked());
        EXPECT_FALSE(LockIsFree(path));
    }
    EXPECT_TRUE(LockIsFree(path));
}

TEST(FileLock, ALockFileThatCannotBeMadeGivesNoLock) {
    TTempDir dir;
    const TFileLock lock(dir / "missing/q.cfg.lock");
    EXPECT_FALSE(lock.Locked());
}
