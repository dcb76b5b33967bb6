#include "core/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::TFileLock(const std::string& lockFile)
    : FFd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (FFd < 0)
        return;
    int result;
    do {
        result = ::flock(FFd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(FFd);
        FFd = -1;
    }
}

TFileLock::~TFileLock() {
    // Closing the file releases the lock.
    if (FFd >= 0)
        ::close(FFd);
}
