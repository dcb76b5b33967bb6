#pragma once

#include <cstdio>
#include <stdexcept>
#include <string_view>

// A run whose findings cannot be written must not end as if it had passed: a full disk or a
// closed stream ends it at once.

class EOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TOutputStream {
public:
    // Raises EOutputError when file is not open for writing at all.
    explicit TOutputStream(std::FILE* file);
    // Raises EOutputError with the system's reason when the text cannot be written.
    void Write(std::string_view text);
    // Writes out what is buffered; raises as Write does.
    void Flush();

private:
    std::FILE* FFile;
};
