#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Byte-level text helpers shared by every layer. Strings hold UTF-8; letter case is folded for
// the ASCII letters only unless a function says otherwise.

// Removes the bytes 0 to 32 at both ends.
std::string TrimControl(std::string_view s);
// Whether s holds a byte below 0x20 (NUL included) or DEL.
bool HasControlCharacter(std::string_view s);
inline bool IsAsciiLower(char c) {
    return c >= 'a' && c <= 'z';
}
inline bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool IsAsciiLetter(char c) {
    return IsAsciiLower(c) || IsAsciiUpper(c);
}
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);
// Byte-wise comparison with a-z folded to A-Z: negative, zero or positive.
int CompareTextAscii(std::string_view a, std::string_view b);
bool StartsWithAsciiNoCase(std::string_view s, std::string_view prefix);
std::vector<std::string> SplitString(std::string_view s, char delimiter);
// The parts with separator between each two.
std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator);
// What an exception says, in words: "out of memory" for std::bad_alloc.
std::string ExceptionText(const std::exception& error);
// Calls onRun with each longest run of the bytes of text that isInRun takes.
template <typename TIsInRun, typename TOnRun>
void ForEachRun(std::string_view text, TIsInRun isInRun, TOnRun onRun) {
    for (size_t pos = 0; pos < text.size();) {
        if (!isInRun(text[pos])) {
            ++pos;
            continue;
        }
        const size_t start = pos;
        while (pos < text.size() && isInRun(text[pos]))
            ++pos;
        onRun(text.substr(start, pos - start));
    }
}
std::string RemoveChar(std::string_view s, char c);
std::string ReplaceChar(std::string_view s, char from, char to);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Length (2 to 4) of the well-formed UTF-8 multi-byte sequence that starts at pos, or 0 when
// none starts there. Over-long forms, surrogates and code points above U+10FFFF are not
// well-formed.
int Utf8SequenceLength(std::string_view s, size_t pos);
// The tolerant validity test used to decide whether a file needs converting: stray continuation
// bytes and the bytes F8 to FF pass, broken multi-byte sequences and C0/C1 do not.
bool IsValidUtf8(std::string_view s);
// The 1-based column of the byte at pos in its line (lines end at line feeds), counted in code
// points; a byte that starts no well-formed sequence counts as one, a tab as one.
int ColumnAt(std::string_view text, size_t pos);

// ColumnAt for many positions of one text, asked in the order they stand: each is counted on
// from the one before when it lies further on the same line, so the words of one long line cost
// the line once, not once each. Positions asked out of order are counted from their line's start.
class TColumnCounter {
public:
    explicit TColumnCounter(std::string_view text) : FText(text) {}
    int ColumnAt(size_t pos);

private:
    std::string_view FText;
    // The last position counted and its column; none before the first.
    size_t FPos = 0;
    int FColumn = 0;
};

// The UTF-8 bytes of a code point (surrogates encoded like any other); "" above U+10FFFF.
std::string EncodeUtf8(unsigned long codePoint);

// Unicode case folding (full folding, no language rules); invalid bytes are kept as they are.
std::string Utf8CaseFold(std::string_view s);

// Converts between two encodings known to iconv. Returns false (and leaves out untouched) when
// either name is unknown; bytes that cannot be converted are skipped.
bool ConvertEncoding(std::string_view fromCode, std::string_view toCode, std::string_view in,
                     std::string& out);

struct pcre2_real_code_8;

// A Perl-style pattern matched on bytes: no UTF mode, so "." takes any one byte (line ends
// included). Compiled once, JIT-compiled where the platform allows it.
// Raised when the matcher gives up on a text (its match or depth limit), so that a text it could
// not search through is not taken for one without further matches.
class EPatternError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TBytePattern {
public:
    using TGroups = std::vector<std::string_view>;

    // Raises std::logic_error for a pattern that does not compile.
    explicit TBytePattern(const char* pattern);
    ~TBytePattern();
    TBytePattern(const TBytePattern&) = delete;
    TBytePattern& operator=(const TBytePattern&) = delete;

    // Calls onMatch with the groups of every match (index 0 is the whole match; a group that
    // took no part is empty), each search continuing behind the previous match. Raises
    // EPatternError when the matcher gives up.
    void ForEachMatch(std::string_view s, const std::function<void(const TGroups&)>& onMatch) const;
    // s with every match replaced by one blank.
    std::string ReplaceEachWithBlank(std::string_view s) const;

private:
    pcre2_real_code_8* FCode;
};
