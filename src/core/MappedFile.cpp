/*
 * Maps a file into memory for reading and lets the mapping pass from object to object. The
 * constructor sets pointer and size, a move leaves the source with null and 0, and Release unmaps
 * only what is still owned, so no mapping is undone twice. Views taken from Bytes end with the
 * mapping.
 */
#include "core/MappedFile.h"

#include "core/FileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
std::string Reason(const std::string& what, const std::string& path) {
    return what + ": " + path + ": " + std::strerror(errno);
}
} // namespace

TMappedFile::TMappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(Reason("Cannot open file", path));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Built before the close, which may change errno.
        const std::string message = Reason("Cannot read file", path);
        ::close(fd);
        throw EInOutError(message);
    }
    FSize = static_cast<size_t>(info.st_size);
    // mmap refuses a length of 0, so an empty file keeps the null pointer.
    if (FSize > 0) {
        // The whole file is read right after mapping: populating it at once spares a page fault
        // for every page.
        void* data = ::mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (data == MAP_FAILED) {
            const std::string message = Reason("Cannot map file", path);
            ::close(fd);
            FSize = 0;
            throw EInOutError(message);
        }
        FData = data;
    }
    ::close(fd);
}

TMappedFile::~TMappedFile() {
    Release();
}

TMappedFile::TMappedFile(TMappedFile&& other) noexcept
    : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0)) {}

TMappedFile& TMappedFile::operator=(TMappedFile&& other) noexcept {
    // Releasing first in a move onto itself would unmap the very bytes to be kept.
    if (this != &other) {
        Release();
        FData = std::exchange(other.FData, nullptr);
        FSize = std::exchange(other.FSize, 0);
    }
    return *this;
}

void TMappedFile::Release() {
    if (FData)
        ::munmap(FData, FSize);
    FData = nullptr;
    FSize = 0;
}
