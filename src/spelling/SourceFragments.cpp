#include "spelling/SourceFragments.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <array>

namespace {

// The quantifiers are possessive: flags, width, precision, length and conversion take disjoint
// characters (but the flag 0, which the flags take first), so giving nothing back loses no
// match, and a long run of digits without a conversion is given up in one pass instead of
// being tried at every split between flags and width.
const TBytePattern& FormatSpecifierPattern() {
    static const TBytePattern pattern(
        R"(%[-+ #0]*+[0-9*]*+(\.[0-9*]++)?+(hh|h|ll|l|L|z|j|t)?+[diouxXeEfgGaAcspn%])");
    return pattern;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the C escape sequence that starts with the backslash at pos, 0 where the
// backslash starts none: in "..\Source" or "C:\dir" it separates the parts of a path, and
// taking "\S" for an escape would leave "ource" behind as a word.
size_t EscapeLength(std::string_view s, size_t pos) {
    if (pos + 1 >= s.size())
        return 0;
    const char c = s[pos + 1];
    if (std::string_view("abfnrtv'\"?\\\r\n").find(c) != std::string_view::npos)
        return 2;
    size_t end = pos + 2;
    if (c >= '0' && c <= '7') {
        while (end < s.size() && end < pos + 4 && s[end] >= '0' && s[end] <= '7')
            ++end;
        return end - pos;
    }
    const size_t digits = c == 'x' ? s.size() : c == 'u' ? 4 : c == 'U' ? 8 : 0;
    while (end < s.size() && end < pos + 2 + digits && IsHexDigit(s[end]))
        ++end;
    return end > pos + 2 ? end - pos : 0;
}

// Each escape becomes one blank; an escaped backslash is the one backslash it stands for.
std::string ReplaceEscapes(std::string_view s) {
    std::string result;
    result.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const size_t length = s[pos] == '\\' ? EscapeLength(s, pos) : 0;
        if (length == 0) {
            result += s[pos++];
            continue;
        }
        result += s[pos + 1] == '\\' ? '\\' : ' ';
        pos += length;
    }
    return result;
}

// The offset in s of the byte at offset of ReplaceEscapes(s).
size_t OffsetBeforeEscapes(std::string_view s, size_t offset) {
    size_t replaced = 0;
    for (size_t pos = 0; pos < s.size(); ++replaced) {
        if (replaced == offset)
            return pos;
        const size_t length = s[pos] == '\\' ? EscapeLength(s, pos) : 0;
        pos += length == 0 ? 1 : length;
    }
    return s.size();
}

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

bool IsIdentifierByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigitByte(c) || c == '_';
}

// The offset in s of the byte at offset of pattern.ReplaceEachWithBlank(s): each match before it
// took the room of one blank.
size_t OffsetBeforeBlanking(const TBytePattern& pattern, std::string_view s, size_t offset) {
    size_t shift = 0;
    try {
        pattern.ForEachMatch(s, [&](const TBytePattern::TGroups& groups) {
            const auto start = static_cast<size_t>(groups[0].data() - s.data());
            if (start - shift < offset)
                shift += groups[0].size() - 1;
        });
    } catch (const EPatternError&) {
        // Blanking stopped at the same place.
    }
    return offset + shift;
}

bool HasVisibleByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 32; });
}

class TScanner {
public:
    TScanner(std::string_view text, const TScanOptions& options,
             const TTextFragmentEvent& onFragment, const TIdentifierEvent* onIdentifier = nullptr)
        : FText(text), FOptions(options), FOnFragment(onFragment), FOnIdentifier(onIdentifier) {}

    void Run() {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n') {
                LineFeed();
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                ++FPos;
                continue;
            }
            if (c == '#' && FAtLineStart)
                FInDirective = true;
            FAtLineStart = false;
            if (c == '/' && At(FPos + 1, '/'))
                LineComment();
            else if (c == '/' && At(FPos + 1, '*'))
                BlockComment();
            else if (c == '"')
                StringLiteral();
            else if (c == '\'')
                CharLiteral();
            else if (c == '<' && FInDirective)
                SkipAnglePath();
            else
                SkipCode();
        }
    }

private:
    bool At(size_t pos, char c) const { return pos < FText.size() && FText[pos] == c; }

    // A backslash right before the line end (a carriage return may sit between them) carries a
    // preprocessor line on to the next one.
    bool BackslashBeforeLineFeed(size_t lineFeedPos) const {
        if (lineFeedPos >= 1 && FText[lineFeedPos - 1] == '\\')
            return true;
        return lineFeedPos >= 2 && FText[lineFeedPos - 1] == '\r' && FText[lineFeedPos - 2] == '\\';
    }

    // Once a line has code on it, only a line end, a comment, a literal or an angle-bracket path
    // can change the state, so the bytes before the next of those are passed over in one go.
    void SkipCode() {
        static constexpr auto startsConstruct = [] {
            std::array<bool, 256> table{};
            for (const unsigned char c : {'\n', '/', '"', '\'', '<'})
                table[c] = true;
            return table;
        }();
        const size_t start = FPos;
        ++FPos;
        while (FPos < FText.size() && !startsConstruct[static_cast<unsigned char>(FText[FPos])])
            ++FPos;
        FCodeOnLine = true;
        if (FOnIdentifier)
            ReportIdentifiers(FText.substr(start, FPos - start));
    }

    // Numbers (0x1F, 1e5) are passed over whole, so their letters make no identifier.
    void ReportIdentifiers(std::string_view code) const {
        ForEachRun(code, IsIdentifierByte, [this](std::string_view name) {
            if (!IsDigitByte(name[0]))
                (*FOnIdentifier)(name);
        });
    }

    void LineFeed() {
        if (FInDirective)
            FInDirective = BackslashBeforeLineFeed(FPos);
        ++FLine;
        ++FPos;
        FAtLineStart = true;
        FCodeOnLine = false;
    }

    // Skips a backslash and the byte it escapes; an escaped line feed still ends a line.
    void SkipEscape() {
        if (At(FPos + 1, '\n'))
            ++FLine;
        FPos = std::min(FPos + 2, FText.size());
    }

    void LineComment() {
        const size_t start = FPos + 2;
        FPos = std::min(FText.find('\n', start), FText.size());
        ReportComment(FLine, FText.substr(start, FPos - start));
    }

    // Reports one fragment per physical line, so each keeps its own line number.
    void BlockComment() {
        FPos += 2;
        size_t start = FPos;
        const int64_t firstLine = FLine;
        int64_t startLine = FLine;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '*' && At(FPos + 1, '/')) {
                const std::string_view text = FText.substr(start, FPos - start);
                FPos += 2;
                // Only a comment on one line can be a name in code; the last line of a longer
                // one is the end of its prose.
                if (firstLine != FLine || !IsNameInCode(text))
                    ReportComment(startLine, text);
                return;
            }
            if (c == '\n') {
                ReportComment(startLine, FText.substr(start, FPos - start));
                ++FLine;
                startLine = FLine;
                start = FPos + 1;
            }
            ++FPos;
        }
        ReportComment(startLine, FText.substr(start));
    }

    // int /*TFSCommand*/ Cmd: a one-word comment between code on its line names something.
    bool IsNameInCode(std::string_view text) const {
        if (!FCodeOnLine && !CodeFollowsOnLine(FPos))
            return false;
        const std::string trimmed = TrimControl(text);
        return trimmed.find_first_of(" \t") == std::string::npos;
    }

    bool CodeFollowsOnLine(size_t pos) const {
        const size_t next = FText.find_first_not_of(" \t", pos);
        return next != std::string_view::npos && FText[next] != '\n' && FText[next] != '\r' &&
               !(FText[next] == '/' && (At(next + 1, '/') || At(next + 1, '*')));
    }

    // An unterminated literal ends at its line end, so one stray quote cannot swallow the file.
    void StringLiteral() {
        ++FPos;
        const size_t start = FPos;
        const int64_t startLine = FLine;
        size_t end = FText.size();
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\\') {
                SkipEscape();
                continue;
            }
            if (c == '"' || c == '\n') {
                end = FPos;
                if (c == '"')
                    ++FPos;
                break;
            }
            ++FPos;
        }
        FCodeOnLine = true;
        if (FOptions.CheckStrings && !FInDirective)
            Report(tkStringLiteral, startLine, StripFormatting(FText.substr(start, end - start)),
                   FText.substr(start, end - start));
    }

    // Also covers the digit separator of 1'000, which then runs to the next apostrophe or the
    // line end; that keeps quotes inside character literals from opening strings.
    void CharLiteral() {
        ++FPos;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\\') {
                SkipEscape();
                continue;
            }
            if (c == '\n')
                return;
            ++FPos;
            if (c == '\'')
                return;
        }
    }

    // The <...> of an include directive may hold "//", which must not start a comment.
    void SkipAnglePath() { FPos = std::min(FText.find_first_of(">\n", FPos), FText.size()); }

    void ReportComment(int64_t line, std::string_view text) {
        if (!FOptions.CheckComments)
            return;
        if (FOptions.SkipCodeLikeComments && LooksLikeCode(text))
            return;
        Report(tkComment, line, text, text);
    }

    void Report(TTextKind kind, int64_t line, std::string_view text, std::string_view raw) {
        if (HasVisibleByte(text))
            FOnFragment(kind, line, std::string(text), raw);
    }

    std::string_view FText;
    const TScanOptions& FOptions;
    const TTextFragmentEvent& FOnFragment;
    const TIdentifierEvent* FOnIdentifier;
    size_t FPos = 0;
    int64_t FLine = 1;
    bool FAtLineStart = true;
    bool FInDirective = false;
    // Code (not a comment) stands before the current position on its line.
    bool FCodeOnLine = false;
};

} // namespace

void ScanSource(std::string_view text, const TScanOptions& options,
                const TTextFragmentEvent& onFragment) {
    TScanner(text, options, onFragment).Run();
}

void ForEachCodeIdentifier(std::string_view text, const TIdentifierEvent& onIdentifier,
                           const TTextFragmentEvent* onComment) {
    TScanOptions options;
    options.CheckComments = onComment != nullptr;
    options.CheckStrings = false;
    options.SkipCodeLikeComments = false;
    const TTextFragmentEvent none = [](TTextKind, int64_t, const std::string&, std::string_view) {};
    TScanner(text, options, onComment ? *onComment : none, &onIdentifier).Run();
}

std::string StripFormatting(std::string_view s) {
    // Most literals hold neither a "%" nor a backslash; they need no pattern at all.
    std::string result(s);
    if (result.find('%') != std::string::npos)
        result = FormatSpecifierPattern().ReplaceEachWithBlank(result);
    if (result.find('\\') != std::string::npos)
        result = ReplaceEscapes(result);
    return result;
}

size_t OffsetBeforeStripping(std::string_view s, size_t offset) {
    // The same steps as StripFormatting, undone in reverse order.
    const bool formats = s.find('%') != std::string_view::npos;
    const std::string afterFormats =
        formats ? FormatSpecifierPattern().ReplaceEachWithBlank(s) : std::string(s);
    if (afterFormats.find('\\') != std::string::npos)
        offset = OffsetBeforeEscapes(afterFormats, offset);
    return formats ? OffsetBeforeBlanking(FormatSpecifierPattern(), s, offset) : offset;
}

namespace {
// A token of code: it holds a mark of code (p->next, Foo::Bar, a==b, f(), x[i], a=b, i++), or is
// an operator standing alone (<<, &, *).
bool IsCodeToken(std::string_view token) {
    // Marks of two characters: "->", "::", "==", "!=", "+=", "-=", "++", "--", "&&", "||", "()".
    static constexpr std::string_view pairs = "->::==!=+=-=++--&&||()";
    for (size_t pos = 0; pos < token.size(); ++pos) {
        const char c = token[pos];
        if (c == '[' || c == '=' || c == ';')
            return true;
        if (pos + 1 < token.size())
            for (size_t pair = 0; pair < pairs.size(); pair += 2)
                if (pairs[pair] == c && pairs[pair + 1] == token[pos + 1])
                    return true;
    }
    constexpr std::string_view operators = "+-*/%<>!&|^~?";
    // A dash alone is a sentence's as often.
    return token != "-" && std::all_of(token.begin(), token.end(), [&](char c) {
               return operators.find(c) != std::string_view::npos;
           });
}

// A word of prose: two letters or more, with the punctuation of a sentence around them. A single
// letter is as often a variable as a word.
bool IsProseToken(std::string_view token) {
    while (!token.empty() &&
           std::string_view(",.:;!?)\"'").find(token.back()) != std::string_view::npos)
        token.remove_suffix(1);
    while (!token.empty() && std::string_view("(\"'").find(token.front()) != std::string_view::npos)
        token.remove_prefix(1);
    return token.size() >= 2 && std::all_of(token.begin(), token.end(), [](char c) {
               return IsAsciiLetter(c) || c == '-' || c == '\'' ||
                      static_cast<unsigned char>(c) >= 0x80;
           });
}

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
} // namespace

bool LooksLikeCode(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back()))
        s.remove_suffix(1);
    if (s.empty())
        return false;
    if (s.back() == ';' || s.back() == '{' || s.back() == '}')
        return true;
    if (s.starts_with("#include") || s.starts_with("#define"))
        return true;
    int codeTokens = 0;
    int words = 0;
    ForEachRun(
        s, [](char c) { return !IsBlankOrControl(c); },
        [&](std::string_view token) {
            if (IsCodeToken(token))
                ++codeTokens;
            else if (IsProseToken(token))
                ++words;
        });
    return codeTokens > words;
}
