/*
 * Checks how DFM text is split into tokens, and which line each token or error reports.
 * Constructing a TLexer already reads the first token; TokenKind, Token and TokenLine describe the
 * current one, and Next moves on until dtkEof. Lex collects a whole text this way, and StringValue
 * looks at the first token alone. ErrorOf catches the exception so that its message and line can
 * be compared.
 */
#include "dfm/DfmParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TTok {
    TDfmTokenKind Kind;
    std::string Text;
    // Starts at 1 so that cases on a single line can leave it out.
    int64_t Line = 1;
    // Compares the line as well, so a token with the right text on the wrong line fails.
    bool operator==(const TTok&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TTok.
void PrintTo(const TTok& tok, std::ostream* os) {
    *os << "{" << tok.Kind << ", \"" << tok.Text << "\", line " << tok.Line << "}";
}

std::vector<TTok> Lex(std::string_view text) {
    std::vector<TTok> tokens;
    TLexer lexer(text);
    while (lexer.TokenKind != dtkEof) {
        // Stored before Next is called, because the constructor has already read the first token.
        // The final dtkEof is not part of the result.
        tokens.push_back({lexer.TokenKind, lexer.Token, lexer.TokenLine});
        lexer.Next();
    }
    return tokens;
}

// The error that action raises; a failure when it raises none.
template <class TAction> EDfmParseError ErrorOf(TAction action) {
    try {
        action();
    } catch (const EDfmParseError& e) {
        return e;
    }
    ADD_FAILURE() << "no EDfmParseError";
    // The test has already failed at this point; the function still has to return something.
    return EDfmParseError("none", 0, 0);
}

std::string StringValue(std::string_view text) {
    TLexer lexer(text);
    // EXPECT and not ASSERT, because GoogleTest's fatal checks need a function that returns void.
    EXPECT_EQ(lexer.TokenKind, dtkString) << text;
    return lexer.Token;
}

TEST(DfmLexer, EmptyOrBlankTextIsEofOnTheLineAfterTheLastLineFeed) {
    const struct {
        std::string_view Text;
        int Line;
    } cases[] = {{"", 1},       {" \t ", 1},         {"\n\n", 3},    {"\r\n\r\n \n", 4},
                 {"\r\r\r", 1}, {"\xEF\xBB\xBF", 1}, {"\x01\x1F", 1}};
    for (const auto& c : cases) {
        TLexer lexer(c.Text);
        EXPECT_EQ(lexer.TokenKind, dtkEof) << c.Text;
        EXPECT_EQ(lexer.TokenLine, c.Line) << c.Text;
        lexer.Next();
        EXPECT_EQ(lexer.TokenKind, dtkEof) << "Eof repeats";
    }
}

TEST(DfmLexer, LineCountGoesOnPastTwoToThe31st) {
    TLexer lexer("a\n\n\nb");
    // "a" has been read by now, so the three line feeds are counted from here and lead past the
    // range of a 32-bit int.
    lexer.Line = INT32_MAX;
    lexer.Next();
    // Widened before adding, or the sum would overflow in the test itself.
    EXPECT_EQ(lexer.TokenLine, int64_t{INT32_MAX} + 3);
}

TEST(DfmLexer, SplitsTokensByKind) {
    // A minus opens a number, so 12-3 gives 12 and -3. A plus is a symbol except in an exponent
    // such as 1.5E+3. In 12abc the letters are hex digits and stay with the number, while 12x
    // splits at the x. The case with a NUL passes its length, as the literal would otherwise end
    // there.
    const struct {
        std::string_view Text;
        std::vector<TTok> Tokens;
    } cases[] = {
        {"Items.Strings", {{dtkIdentifier, "Items.Strings"}}},
        {"_x.y", {{dtkIdentifier, "_x.y"}}},
        {".5", {{dtkSymbol, "."}, {dtkNumber, "5"}}},
        {"1E-5", {{dtkNumber, "1E-5"}}},
        {"1.5E+3 7.25e-2", {{dtkNumber, "1.5E+3"}, {dtkNumber, "7.25e-2"}}},
        {"A-5", {{dtkIdentifier, "A"}, {dtkNumber, "-5"}}},
        {"12-3", {{dtkNumber, "12"}, {dtkNumber, "-3"}}},
        {"12+3", {{dtkNumber, "12"}, {dtkSymbol, "+"}, {dtkNumber, "3"}}},
        {"12x", {{dtkNumber, "12"}, {dtkIdentifier, "x"}}},
        {"12abc", {{dtkNumber, "12abc"}}},
        {"$00FF8000 -12", {{dtkNumber, "$00FF8000"}, {dtkNumber, "-12"}}},
        {"- $", {{dtkNumber, "-"}, {dtkNumber, "$"}}},
        {"=:()[]<>+,",
         {{dtkSymbol, "="},
          {dtkSymbol, ":"},
          {dtkSymbol, "("},
          {dtkSymbol, ")"},
          {dtkSymbol, "["},
          {dtkSymbol, "]"},
          {dtkSymbol, "<"},
          {dtkSymbol, ">"},
          {dtkSymbol, "+"},
          {dtkSymbol, ","}}},
        {"'a' 'b'", {{dtkString, "a"}, {dtkString, "b"}}},
        {"'Line 1'#13#10'Line 2'", {{dtkString, "Line 1\r\nLine 2"}}},
        {std::string_view("a\0b", 3),
         {{dtkIdentifier, "a"}, {dtkSymbol, std::string(1, '\0')}, {dtkIdentifier, "b"}}},
        {"\x7F", {{dtkSymbol, "\x7F"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lex(c.Text), c.Tokens) << c.Text;
}

TEST(DfmLexer, WellFormedUtf8LettersBelongToNames) {
    const struct {
        std::string_view Text;
        std::vector<TTok> Tokens;
    } cases[] = {
        {"object Артикул: TLabel",
         {{dtkIdentifier, "object"},
          {dtkIdentifier, "Артикул"},
          {dtkSymbol, ":"},
          {dtkIdentifier, "TLabel"}}},
        {"lblÜbersicht.Caption", {{dtkIdentifier, "lblÜbersicht.Caption"}}},
        {"名前1 ed𝒜", {{dtkIdentifier, "名前1"}, {dtkIdentifier, "ed𝒜"}}},
        // The byte-order mark separates like a blank, even inside a name.
        {"ab\xEF\xBB\xBF"
         "cd",
         {{dtkIdentifier, "ab"}, {dtkIdentifier, "cd"}}},
        // Broken sequences stay single-byte symbols: a lone lead byte, a stray continuation
        // byte, an over-long form and an encoded surrogate.
        {"a\xC3", {{dtkIdentifier, "a"}, {dtkSymbol, "\xC3"}}},
        {"\xC3(", {{dtkSymbol, "\xC3"}, {dtkSymbol, "("}}},
        {"\x80x", {{dtkSymbol, "\x80"}, {dtkIdentifier, "x"}}},
        {"\xC0\x80", {{dtkSymbol, "\xC0"}, {dtkSymbol, "\x80"}}},
        {"\xED\xA0\x80", {{dtkSymbol, "\xED"}, {dtkSymbol, "\xA0"}, {dtkSymbol, "\x80"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lex(c.Text), c.Tokens) << c.Text;
}

TEST(DfmLexer, DecodesQuotesAndCharacterCodes) {
    // Quoted parts and codes that touch form one string: #65#$42'c' gives ABc. A code without
    // digits, or one that does not fit in 64 bits such as 18446744073709551616 (2^64), gives a
    // question mark, but leading zeros do no harm. 1114112 is hex 110000, one past the last code
    // point, and adds nothing. A quote still open at the end of the text is accepted.
    const struct {
        std::string_view Text;
        std::string Value;
    } cases[] = {
        {"'It''s'", "It's"},
        {"''''", "'"},
        {"''", ""},
        {"'abc", "abc"},
        {"'abc'''", "abc'"},
        {"'a\rb'", "a\rb"},
        {"#65#$42'c'", "ABc"},
        {"#$20AC", "\xE2\x82\xAC"},
        {"#$20ac", "\xE2\x82\xAC"},
        {"#", "?"},
        {"#$", "?"},
        {"#'x'", "?x"},
        {"#0", std::string(1, '\0')},
        {"#127#128", "\x7F\xC2\x80"},
        {"#2047#2048", "\xDF\xBF\xE0\xA0\x80"},
        {"#$D800", "\xED\xA0\x80"},
        {"#65535#65536", "\xEF\xBF\xBF\xF0\x90\x80\x80"},
        {"#$10FFFF", "\xF4\x8F\xBF\xBF"},
        {"#1114112", ""},
        {"#0000000000000000000000065", "A"},
        // The low 32 bits of a 64-bit value decide; a negative code adds nothing.
        {"#4294967361", "A"},
        {"#$FFFFFFFF", ""},
        {"#18446744073709551615", ""},
        {"#18446744073709551616", "?"},
        {"#$10000000000000041", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringValue(c.Text), c.Value) << c.Text;
}

TEST(DfmLexer, LineFeedInsideAQuoteIsAnErrorOnTheStringsLine) {
    TLexer lexer("Caption =\n  'abc\ndef'");
    lexer.Next();
    const EDfmParseError e = ErrorOf([&] { lexer.Next(); });
    EXPECT_STREQ(e.what(), "line 2: unterminated string");
    EXPECT_EQ(e.Line, 2);
}

TEST(DfmLexer, ErrorInTheFirstTokenIsRaisedByTheConstruction) {
    // The first token is read in the constructor, so code that handles parse errors has to enclose
    // the construction as well.
    EXPECT_EQ(ErrorOf([] { TLexer("\n'abc\n'"); }).Line, 2);
}

TEST(DfmLexer, ByteOrderMarkIsSkippedLikeABlank) {
    EXPECT_EQ(
        Lex("\xEF\xBB\xBFobject\xEF\xBB\xBF=\n\xEF\xBB\xBF'x'"),
        (std::vector<TTok>{{dtkIdentifier, "object"}, {dtkSymbol, "="}, {dtkString, "x", 2}}));
}

TEST(DfmLexer, BinaryBlockCountsItsLinesAndDoesNotNest) {
    // The first closing brace ends the block even after a second opening one, so x is a token of
    // its own. A block reports the line it starts on, and an unclosed one runs to the end of the
    // text.
    EXPECT_EQ(Lex("{0A0B\r\n0C{0D\r\n0E} x\n{ab"),
              (std::vector<TTok>{{dtkBinary, "{0A0B\r\n0C{0D\r\n0E}", 1},
                                 {dtkIdentifier, "x", 3},
                                 {dtkBinary, "{ab", 4}}));
    TLexer lexer("{00\n11\n22");
    lexer.Next();
    EXPECT_EQ(lexer.TokenKind, dtkEof);
    EXPECT_EQ(lexer.TokenLine, 3);
}

TEST(DfmLexer, BlankRunsOfAnyLengthSeparateTokens) {
    // Goes one past 32, so that a scan in steps of 8, 16 or 32 bytes meets full steps as well as
    // remainders.
    for (size_t blanks = 1; blanks <= 33; ++blanks) {
        const std::string run(blanks, ' ');
        EXPECT_EQ(
            Lex("ab" + run + "cd" + run + "\t" + run + "=" + run),
            (std::vector<TTok>{{dtkIdentifier, "ab"}, {dtkIdentifier, "cd"}, {dtkSymbol, "="}}))
            << blanks << " blanks";
    }
}

TEST(DfmLexer, OnlyLineFeedsCountLines) {
    EXPECT_EQ(Lex("a\r\nb\rc\n\nd"), (std::vector<TTok>{{dtkIdentifier, "a", 1},
                                                        {dtkIdentifier, "b", 2},
                                                        {dtkIdentifier, "c", 2},
                                                        {dtkIdentifier, "d", 4}}));
}

TEST(DfmLexer, ErrorCarriesTheCurrentTokensLine) {
    TLexer lexer("a\n\n  b");
    lexer.Next();
    const EDfmParseError e = ErrorOf([&] { lexer.Error("something odd"); });
    EXPECT_STREQ(e.what(), "line 3: something odd");
    EXPECT_EQ(e.Line, 3);
}

} // namespace
