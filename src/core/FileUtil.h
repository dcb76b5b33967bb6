#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a file cannot be opened, read or written; the message names the file and the
// reason given by the system.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ExecutablePath();
std::string CurrentDir();
bool PathExists(const std::string& path);
// An existing entry that is not a folder (links are followed).
bool FileExists(const std::string& path);
bool DirExists(const std::string& path);

// What a path names, links followed: nothing, a regular file, a folder, or anything else
// (a device, a FIFO, a socket).
enum class TPathKind { None, File, Folder, Special };
TPathKind PathKindOf(const std::string& path);

// Which file a path names, links followed: two paths name the same file when their ids are
// equal.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    auto operator<=>(const TFileId&) const = default;
};
std::optional<TFileId> FileIdOf(const std::string& path);

// The path with every link resolved; "" when it does not exist.
std::string RealPath(const std::string& path);
// Whether path is a symbolic link itself.
bool IsSymbolicLink(const std::string& path);
// Whether what others put in the folder can be trusted as the user's own: it is owned by the
// user or by the system's administrator, and only they may add files to it.
bool IsTrustedFolder(const std::string& path);

// What tells a file's version without reading it: its size and the time it was last written,
// to the nanosecond where the system keeps it.
struct TFileStamp {
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0;
};
// The stamp of an existing file (links followed); nullopt when there is none.
std::optional<TFileStamp> FileStampOf(const std::string& path);

// Reads the whole file; raises EInOutError when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);
// Writes through a temporary file in the same folder that is renamed over the target, so a
// failed write never leaves a truncated file behind; raises EInOutError. A symbolic link is
// written through to its target, and a file that is replaced keeps its permissions.
void WriteFileAtomic(const std::string& path, std::string_view content);

// The file a write to path lands in: symbolic links followed, also to a target that does not
// exist yet.
std::string WriteTargetOf(std::string path);
// Whether path is an existing file that its owner has made read-only.
bool IsReadOnlyFile(const std::string& path);

// Everything up to, not including, the last "/" ("" when there is none; "/" for "/x").
std::string ExtractFileDir(const std::string& path);
// Everything after the last "/".
std::string ExtractFileName(const std::string& path);
// From the last dot of the file name on, dot included; "" when the only dot is the first byte
// of the name or there is none.
std::string ExtractFileExt(const std::string& path);
std::string IncludeTrailingSlash(const std::string& path);

// Makes a path absolute: relative to the current folder, a leading "~" standing for $HOME,
// "." and ".." segments resolved, repeated "/" collapsed. When backslashAsSeparator is set,
// backslashes count as separators too.
std::string ExpandPath(const std::string& path, bool backslashAsSeparator = false);
