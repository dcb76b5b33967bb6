#include "core/Log.h"

#include <cstdio>

namespace {
TLogHandler& Handler() {
    static TLogHandler handler;
    return handler;
}
} // namespace

void LogLine(const std::string& line) {
    if (Handler()) {
        Handler()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SetLogHandler(TLogHandler handler) {
    Handler() = std::move(handler);
}
