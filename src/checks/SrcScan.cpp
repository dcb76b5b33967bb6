#include "checks/SrcScan.h"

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

const TBytePattern& EscapePattern() {
    static const TBytePattern pattern(R"(\\(x[0-9a-fA-F]+|u[0-9a-fA-F]{4}|[0-7]{1,3}|.))");
    return pattern;
}

bool HasVisibleByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 32; });
}

class TScanner {
public:
    TScanner(std::string_view text, const TScanOptions& options,
             const TTextFragmentEvent& onFragment)
        : FText(text), FOptions(options), FOnFragment(onFragment) {}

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
        ++FPos;
        while (FPos < FText.size() && !startsConstruct[static_cast<unsigned char>(FText[FPos])])
            ++FPos;
    }

    void LineFeed() {
        if (FInDirective)
            FInDirective = BackslashBeforeLineFeed(FPos);
        ++FLine;
        ++FPos;
        FAtLineStart = true;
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
        int64_t startLine = FLine;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '*' && At(FPos + 1, '/')) {
                ReportComment(startLine, FText.substr(start, FPos - start));
                FPos += 2;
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
        if (FOptions.CheckStrings && !FInDirective)
            Report(tkStringLiteral, startLine, StripFormatting(FText.substr(start, end - start)));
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
        Report(tkComment, line, text);
    }

    void Report(TTextKind kind, int64_t line, std::string_view text) {
        if (HasVisibleByte(text))
            FOnFragment(kind, line, std::string(text));
    }

    std::string_view FText;
    const TScanOptions& FOptions;
    const TTextFragmentEvent& FOnFragment;
    size_t FPos = 0;
    int64_t FLine = 1;
    bool FAtLineStart = true;
    bool FInDirective = false;
};

} // namespace

void ScanSource(std::string_view text, const TScanOptions& options,
                const TTextFragmentEvent& onFragment) {
    TScanner(text, options, onFragment).Run();
}

std::string StripFormatting(std::string_view s) {
    // Most literals hold neither a "%" nor a backslash; they need no pattern at all.
    std::string result(s);
    if (result.find('%') != std::string::npos)
        result = FormatSpecifierPattern().ReplaceEachWithBlank(result);
    if (result.find('\\') != std::string::npos)
        result = EscapePattern().ReplaceEachWithBlank(result);
    return result;
}

bool LooksLikeCode(std::string_view s) {
    const std::string t = TrimControl(s);
    if (t.empty())
        return false;
    if (t.back() == ';' || t.back() == '{' || t.back() == '}')
        return true;
    static constexpr std::array<std::string_view, 7> codeMarks = {
        "->", "::", "();", "==", "+=", "#include", "#define"};
    return std::any_of(codeMarks.begin(), codeMarks.end(),
                       [&](std::string_view mark) { return t.find(mark) != std::string::npos; });
}
