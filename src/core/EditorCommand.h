#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program and arguments that open file at line with command, a command line as the user
// wrote it: blanks separate arguments, single or double quotes keep blanks inside one, and in
// each argument %f becomes the file, %l the line (1 when the finding has none) and %% a percent
// sign. A command without %f gets the file as its last argument. The file always stays one
// argument, whatever it holds: nothing here goes through a shell. Empty for a blank command.
std::vector<std::string> EditorArguments(const std::string& command, const std::string& file,
                                         int64_t line);
