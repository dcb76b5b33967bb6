#pragma once

#include "core/Findings.h"

#include <cstdio>
#include <string>
#include <string_view>

// What only a person at a terminal sees: coloured severities and a progress line. Files and
// pipes get the plain text, byte for byte.

// Whether standard output is a terminal and NO_COLOR is unset.
bool WantsColour();

// word in the colour of severity when colour is on, else word as it is.
std::string SeverityWord(std::string_view word, TFindingSeverity severity, bool colour);

// "Checked N of M files", redrawn in place on standard error when it is a terminal; nothing
// otherwise.
class TProgressLine {
public:
    TProgressLine();
    ~TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    void Show(int done, int total);
    // Clears the line, so what is printed next starts at the left margin.
    void Erase();

private:
    bool FShown = false;
    const bool FOnTerminal;
};
