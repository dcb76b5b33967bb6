#pragma once

#include "cli/OutputFormat.h"
#include "core/Findings.h"

#include <optional>
#include <string>
#include <vector>

// The command-line mode: quillmark --check PATH [options], and --help and --version.

struct TCommandLine {
    std::string Path;
    bool DoTabOrder = true;
    bool DoSpelling = true;
    bool DoKeys = true;
    // Threads that check files; 0 means one per processor.
    int Jobs = 0;
    TOutputFormat Format = TOutputFormat::Text;
    TFindingSeverity MinSeverity = fsInfo;
    std::string BaselineFile;
    std::string WriteBaselineFile;
    // Lists the unknown words of the spelling check instead of the findings.
    bool Words = false;
    bool Help = false;
    bool Version = false;
    // Arguments that mean nothing here; callers may pass them, so they only earn a warning.
    std::vector<std::string> Unknown;
};

// Reads the arguments after the program name ("--check" first). Options may stand before or
// after the path; the first other argument is the path. Returns nothing and sets error when
// they cannot be used; error stays empty when only the path is missing.
std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                             std::string& error);

// Runs the command-line mode; args are the program's arguments without the program name, the
// first being "--check", "--help" or "--version". Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args);

// Whether a first argument is one of the command-line mode's.
bool IsCommandLineMode(const std::string& firstArgument);
