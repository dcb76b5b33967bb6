#include "core/Log.h"

#include "core/PrintableText.h"

#include <cstdio>

namespace {
TLogHandler& Handler() {
    static TLogHandler handler;
    return handler;
}
} // namespace

void LogLine(const std::string& text) {
    // Logged lines quote file names and texts of checked files.
    const std::string line = PrintableText(text);
    if (Handler()) {
        Handler()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SetLogHandler(TLogHandler handler) {
    Handler() = std::move(handler);
}
