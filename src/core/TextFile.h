#pragma once

#include <string>

// Reading a checked file as UTF-8 text.

// The iconv name of a fallback code page setting ("cp1250", "ISO-8859-2", "ansi" for the
// locale's code set, ...); "" when the text is to stay as it is.
std::string IconvCodepageName(const std::string& setting);

// Decodes file contents to UTF-8: a byte-order mark is dropped, text that is not valid UTF-8 is
// converted from the fallback code page (left as it is when the page is unknown).
std::string DecodeText(std::string bytes, const std::string& fallbackCodepage);

// Reads and decodes a file; raises EInOutError when it cannot be read.
std::string ReadTextFile(const std::string& fileName, const std::string& fallbackCodepage);
