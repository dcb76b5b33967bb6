#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Finds the human-language parts of a C or C++ source file: comment text and string-literal
// contents, each with its 1-based line number. It lexes only as much as it needs to stay out of
// preprocessor lines and character literals.

enum TTextKind { tkComment, tkStringLiteral };

// raw is the fragment as the scanned text writes it (a view of that text, which tells where the
// fragment stands); text is raw itself but for literals, which StripFormatting has gone over.
using TTextFragmentEvent = std::function<void(TTextKind kind, int64_t line, const std::string& text,
                                              std::string_view raw)>;

struct TScanOptions {
    bool CheckComments = true;
    bool CheckStrings = true;
    bool SkipCodeLikeComments = true;
};

// Calls onFragment for each comment fragment (a // comment, or one line of a block comment) and
// each string literal, in text order. Literals in preprocessor lines are never reported; a
// fragment holding only blanks and control bytes is never reported either, nor a one-word
// block comment inside a line of code (int /*unused*/ x), which names something.
void ScanSource(std::string_view text, const TScanOptions& options,
                const TTextFragmentEvent& onFragment);

using TIdentifierEvent = std::function<void(std::string_view identifier)>;

// Calls onIdentifier for each identifier of the code: comments, literals and the paths of
// include directives are left out, numbers too; the names in preprocessor lines are code. With
// onComment, also calls it for each comment fragment, as ScanSource does.
void ForEachCodeIdentifier(std::string_view text, const TIdentifierEvent& onIdentifier,
                           const TTextFragmentEvent* onComment = nullptr);

// Replaces each printf-style format specifier, then each backslash escape, by one blank, so that
// neither %d nor \n sticks to a word. A backslash that starts no C escape stays, as does the
// one an escaped backslash stands for: they separate the parts of a path.
std::string StripFormatting(std::string_view s);
// The offset in s of the byte that stands at offset in StripFormatting(s), for a byte that is
// not one of its blanks.
size_t OffsetBeforeStripping(std::string_view s, size_t offset);

// True for a comment that reads like commented-out code rather than prose: a line ending as
// a statement or a block does, a directive, or more tokens of code than words. A line of prose
// that names some code (p->next, Foo::Bar, f()) is prose, and its code is left out word by
// word.
bool LooksLikeCode(std::string_view s);
