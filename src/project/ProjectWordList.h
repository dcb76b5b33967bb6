#pragma once

#include <string>
#include <vector>

// Adds words to the project word list, "spelling.words" of a project settings file (see
// ProjectSettings.h), creating the file, the section or the list where missing. Every other
// member of the file stays as it was and where it was; the file is replaced atomically. Returns
// the words added, leaving out those the list holds already in any letter case.
//
// Raises EInOutError, leaving the file untouched, when it is a symbolic link (it could lead out
// of the project), cannot be read or parsed, or holds something other than an object where the
// list goes, and when it cannot be written.
std::vector<std::string> AddProjectWords(const std::string& fileName,
                                         const std::vector<std::string>& words);
