#pragma once

#include <string>
#include <vector>

// Reading a checked file as UTF-8 text.

// The iconv name of a fallback code page setting ("cp1250", "ISO-8859-2", "ansi" for the
// locale's code set, Windows-1252 where that is ASCII or UTF-8, ...); "" when the setting names
// no known code page and the text is to stay as it is.
std::string IconvCodepageName(const std::string& setting);

// The fallback code page settings offered for choice, "ansi" first.
std::vector<std::string> KnownCodepageSettings();

// Decodes file contents to UTF-8: text with a UTF-16 or UTF-32 byte-order mark is converted
// from that encoding, a UTF-8 byte-order mark is dropped, text that is not strictly valid UTF-8
// is converted from the fallback code page (left as it is when the page is unknown). A lone CR
// ends a line as LF does and is turned into one.
std::string DecodeText(std::string bytes, const std::string& fallbackCodepage);

// The bytes of a JSON file (settings, baselines) as UTF-8: what a Windows tool saved as UTF-16
// or UTF-32 with a byte-order mark is converted, anything else is left for the parser to judge.
std::string DecodeJsonText(std::string bytes);
// Reads and decodes a JSON file as above; raises EInOutError when it cannot be read.
std::string ReadJsonFile(const std::string& fileName);

// Reads and decodes a file; raises EInOutError when it cannot be read.
std::string ReadTextFile(const std::string& fileName, const std::string& fallbackCodepage);
