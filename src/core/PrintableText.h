#pragma once

#include <string>
#include <string_view>

// Text from checked files (file names, project entries, form texts, words) is printed to
// terminals, CI logs and files that other tools read. Control characters in it could clear a
// terminal, retitle it, hide text or forge whole output lines, and bidirectional overrides can
// make a line read differently than it is. They are shown as escapes instead, so that one
// finding is always exactly one line and reads as it is.

struct TPrintableOptions {
    // Whether LF stays as it is (inside a quoted CSV field it is part of the value).
    bool KeepLineFeeds = false;
};

// C0 controls and DEL as "\x1b", C1 controls (also as raw bytes that are not UTF-8) as
// "\x9b" or "\u009b", bidirectional embedding, override and isolate characters as "\u202e".
// Everything else, backslashes included, stays as it is.
std::string PrintableText(std::string_view text, TPrintableOptions options = {});
