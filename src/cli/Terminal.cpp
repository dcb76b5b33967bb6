#include "cli/Terminal.h"

#include "core/TextUtil.h"

#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* Reset = "\x1b[0m";
constexpr const char* EraseLine = "\r\x1b[K";

const char* ColourOf(TFindingSeverity severity) {
    switch (severity) {
    case fsError:
        return "\x1b[1;31m";
    case fsWarning:
        return "\x1b[33m";
    default:
        return "\x1b[36m";
    }
}

} // namespace

bool WantsColour() {
    return ::isatty(STDOUT_FILENO) == 1 && std::getenv("NO_COLOR") == nullptr;
}

std::string SeverityWord(std::string_view word, TFindingSeverity severity, bool colour) {
    if (!colour)
        return std::string(word);
    return ColourOf(severity) + std::string(word) + Reset;
}

TProgressLine::TProgressLine() : FOnTerminal(::isatty(STDERR_FILENO) == 1) {}

TProgressLine::~TProgressLine() {
    Erase();
}

void TProgressLine::Show(int done, int total) {
    if (!FOnTerminal)
        return;
    // Standard output shares the terminal; what it holds must come out before the line.
    std::fflush(stdout);
    std::fputs((EraseLine + Format("Checked %d of %d files", done, total)).c_str(), stderr);
    std::fflush(stderr);
    FShown = true;
}

void TProgressLine::Erase() {
    if (!FShown)
        return;
    std::fputs(EraseLine, stderr);
    std::fflush(stderr);
    FShown = false;
}
