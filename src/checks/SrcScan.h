#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Finds the human-language parts of a C or C++ source file: comment text and string-literal
// contents, each with its 1-based line number. It lexes only as much as it needs to stay out of
// preprocessor lines and character literals.

enum TTextKind { tkComment, tkStringLiteral };

using TTextFragmentEvent =
    std::function<void(TTextKind kind, int64_t line, const std::string& text)>;

struct TScanOptions {
    bool CheckComments = true;
    bool CheckStrings = true;
    bool SkipCodeLikeComments = true;
};

// Calls onFragment for each comment fragment (a // comment, or one line of a block comment) and
// each string literal, in text order. Literals in preprocessor lines are never reported; a
// fragment holding only blanks and control bytes is never reported either.
void ScanSource(std::string_view text, const TScanOptions& options,
                const TTextFragmentEvent& onFragment);

// Replaces each printf-style format specifier, then each backslash escape, by one blank, so that
// neither %d nor \n sticks to a word.
std::string StripFormatting(std::string_view s);

// True for a comment that reads like commented-out code rather than prose.
bool LooksLikeCode(std::string_view s);
