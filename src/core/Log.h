#pragma once

#include <functional>
#include <string>

// The program-wide line logger. Lines go to standard error until a handler takes them over
// (the window mode's log window does).
using TLogHandler = std::function<void(const std::string& line)>;

// Control characters in the line are escaped (see PrintableText), so it stays one line.
void LogLine(const std::string& text);
void SetLogHandler(TLogHandler handler);
