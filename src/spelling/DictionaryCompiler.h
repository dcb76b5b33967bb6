#pragma once

#include <string>

// Compiles a Hunspell dictionary into the bytes of a word-form file (see WordFormFile.h): lists
// the candidate spellings of its roots and affixes and keeps those Hunspell, loaded from the same
// files, accepts. Raises EHunspellError when Hunspell cannot load them, and EInOutError when
// they cannot be read.
struct TCompilation {
    std::string Bytes;
    // Why the dictionary cannot be compiled exactly ("" when it was); Bytes is then empty.
    std::string Unsupported;
    // The spellings asked of Hunspell, and those it accepted.
    size_t Candidates = 0;
    size_t Accepted = 0;
};

TCompilation CompileDictionary(const std::string& affPath, const std::string& dicPath);
