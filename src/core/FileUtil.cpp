#include "core/FileUtil.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};
} // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string CurrentDir() {
    char* dir = ::getcwd(nullptr, 0);
    if (!dir)
        return "/";
    std::string result(dir);
    std::free(dir);
    return result;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TPathKind PathKindOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return TPathKind::None;
    if (S_ISREG(st.st_mode))
        return TPathKind::File;
    return S_ISDIR(st.st_mode) ? TPathKind::Folder : TPathKind::Special;
}

std::optional<TFileId> FileIdOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return TFileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string RealPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsTrustedFolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const bool ownedByUserOrAdministrator = st.st_uid == ::geteuid() || st.st_uid == 0;
    return ownedByUserOrAdministrator && (st.st_mode & S_IWOTH) == 0;
}

std::optional<TFileStamp> FileStampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    return TFileStamp{static_cast<std::uint64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                          st.st_mtim.tv_nsec};
}

std::string ReadWholeFile(const std::string& path) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; such files are refused
    // below, since only regular files have a content that can be read whole.
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        throw EInOutError(SystemError("Cannot open file", path));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        throw EInOutError(SystemError("Cannot read file", path));
    if (S_ISDIR(st.st_mode))
        throw EInOutError("Cannot read file \"" + path + "\": Is a directory");
    if (!S_ISREG(st.st_mode))
        throw EInOutError("Cannot read file \"" + path + "\": not a regular file");
    // Read straight into the result; the size from fstat is only a first guess, since the file
    // may grow or shrink while it is read.
    std::string content(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t used = 0;
    while (true) {
        if (used == content.size())
            content.resize(content.size() * 2 + 4096);
        const ssize_t n = ::read(fd.Get(), content.data() + used, content.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(SystemError("Cannot read file", path));
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    content.resize(used);
    return content;
}

std::string WriteTargetOf(std::string path) {
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return path;
        link.resize(static_cast<size_t>(length));
        const std::string folder = ExtractFileDir(path);
        path = link.starts_with('/') || folder.empty() ? link : folder + "/" + link;
    }
    return path;
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

namespace {
// A file that is replaced keeps its permissions; a new one gets the usual ones.
mode_t ModeToWrite(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0644;
}
} // namespace

void WriteFileAtomic(const std::string& requestedPath, std::string_view content) {
    // Replacing the link's target keeps the link.
    const std::string path = WriteTargetOf(requestedPath);
    std::string temp = path + ".XXXXXX";
    TFd fd(::mkstemp(temp.data()));
    if (fd.Get() < 0)
        throw EInOutError(SystemError("Cannot create file", path));
    auto fail = [&](const std::string& what) {
        const std::string message = SystemError(what, path);
        ::unlink(temp.c_str());
        throw EInOutError(message);
    };
    ::fchmod(fd.Get(), ModeToWrite(path));
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd.Get(), content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write file");
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd.Get()) != 0)
        fail("Cannot write file");
    if (::close(fd.Release()) != 0)
        fail("Cannot write file");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail("Cannot replace file");
}

std::string ExtractFileDir(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string ExtractFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    return name.substr(dot);
}

std::string IncludeTrailingSlash(const std::string& path) {
    if (!path.empty() && path.back() == '/')
        return path;
    return path + "/";
}

std::string ExpandPath(const std::string& path, bool backslashAsSeparator) {
    std::string p = path;
    if (backslashAsSeparator)
        for (char& c : p)
            if (c == '\\')
                c = '/';
    if (!p.empty() && p[0] == '~' && (p.size() == 1 || p[1] == '/')) {
        const char* home = std::getenv("HOME");
        p = std::string(home ? home : "") + p.substr(1);
    }
    if (p.empty() || p[0] != '/')
        p = IncludeTrailingSlash(CurrentDir()) + p;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        const std::string part = p.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}
