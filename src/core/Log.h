#pragma once

#include <functional>
#include <string>

// The program-wide line logger. Lines go to standard error until a handler takes them over
// (the window mode's log window does).
using TLogHandler = std::function<void(const std::string& line)>;

void LogLine(const std::string& line);
void SetLogHandler(TLogHandler handler);
