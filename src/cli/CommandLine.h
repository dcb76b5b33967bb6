#pragma once

#include <optional>
#include <string>
#include <vector>

// The command-line mode: quillmark --check PATH [--tab | --spell] [-j N].

struct TCommandLine {
    std::string Path;
    bool DoTabOrder = true;
    bool DoSpelling = true;
    // Threads that check files; 0 means one per processor.
    int Jobs = 0;
};

// Reads the arguments after the program name ("--check" first). Returns nothing and sets
// error when they cannot be used; error stays empty when only the path is missing.
std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                             std::string& error);

// Runs the command-line mode; args are the program's arguments without the program name.
// Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args);
