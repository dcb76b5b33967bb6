#pragma once

#include "core/Findings.h"

#include <string>

// A finding with what the list shows of it; its word and details stay empty.
inline TFinding Finding(TFindingSeverity severity, std::string file, int line,
                        std::string context = "c", std::string message = "m") {
    TFinding finding;
    finding.Category = fcTabOrder;
    finding.Severity = severity;
    finding.FileName = std::move(file);
    finding.Line = line;
    finding.Context = std::move(context);
    finding.Message = std::move(message);
    return finding;
}

inline TFinding Warning(std::string file, int line, std::string context = "c",
                        std::string message = "m") {
    return Finding(fsWarning, std::move(file), line, std::move(context), std::move(message));
}

// An unknown word in a comment.
inline TFinding Misspelled(const std::string& file, int line, const std::string& word) {
    TFinding finding = Warning(file, line, "comment", "Unknown word \"" + word + "\"");
    finding.Category = fcSpelling;
    finding.Word = word;
    return finding;
}
