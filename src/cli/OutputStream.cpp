#include "cli/OutputStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

[[noreturn]] void RaiseWriteError(int error) {
    throw EOutputError(std::strerror(error != 0 ? error : EIO));
}

} // namespace

TOutputStream::TOutputStream(std::FILE* file) : FFile(file) {
    // A closed descriptor would be taken by the next file the run opens; writing would then
    // fail (or worse) much later than it needs to.
    if (::fcntl(fileno(file), F_GETFL) == -1)
        RaiseWriteError(errno);
}

void TOutputStream::Write(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), FFile) != text.size() || std::ferror(FFile))
        RaiseWriteError(errno);
}

void TOutputStream::Flush() {
    errno = 0;
    if (std::fflush(FFile) != 0 || std::ferror(FFile))
        RaiseWriteError(errno);
}
