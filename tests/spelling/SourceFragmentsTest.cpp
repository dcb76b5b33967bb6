/*
 * Checks how source text is cut into comments and string literals, and the helpers around that.
 * Scan runs ScanSource over a string and collects what its callback receives, and the case tables
 * compare that list, with kinds, line numbers and exact text, against the expected one. Further
 * tests cover the identifiers found in code, the blanking of format specifiers and escapes
 * together with the way back to the original offsets, and the telling of code from prose. Large
 * and malformed inputs are run through the same path.
 */
#include "spelling/SourceFragments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TFragment {
    TTextKind Kind;
    int64_t Line;
    std::string Text;
    // EXPECT_EQ on whole vectors needs this comparison; kind, line and text must all agree.
    bool operator==(const TFragment&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a fragment in a failure
// message.
void PrintTo(const TFragment& f, std::ostream* os) {
    *os << (f.Kind == tkComment ? "comment" : "string") << "@" << f.Line << " \"" << f.Text << "\"";
}

// Fragments are kept in the order in which they are reported, so the tests check that order too.
// The text is copied, and the callback's fourth argument is not used here.
std::vector<TFragment> Scan(std::string_view text, const TScanOptions& options = {}) {
    std::vector<TFragment> fragments;
    ScanSource(text, options,
               [&](TTextKind kind, int64_t line, const std::string& fragment, std::string_view) {
                   fragments.push_back({kind, line, fragment});
               });
    return fragments;
}

TFragment Comment(int line, std::string text) {
    return {tkComment, line, std::move(text)};
}
TFragment Literal(int line, std::string text) {
    return {tkStringLiteral, line, std::move(text)};
}

struct TScanCase {
    const char* Name;
    std::string Source;
    std::vector<TFragment> Expected;
};

class ScanSourceCases : public testing::TestWithParam<TScanCase> {};

TEST_P(ScanSourceCases, ReportsFragmentsWithTheirLines) {
    EXPECT_EQ(Scan(GetParam().Source), GetParam().Expected) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(
    Comments, ScanSourceCases,
    testing::Values(TScanCase{"empty text", "", {}},
                    TScanCase{"empty comments", "//\n/* */\n/**/", {}},
                    TScanCase{"block comment, one fragment per line, blank line left out",
                              "/* one\n\n three */",
                              {Comment(1, " one"), Comment(3, " three ")}},
                    TScanCase{"inline block comment", "a\nb /* x y */ c", {Comment(2, " x y ")}},
                    TScanCase{"markers of doc comments stay",
                              "/// doc\n/** more */",
                              {Comment(1, "/ doc"), Comment(2, "* more ")}},
                    TScanCase{"CR LF: the carriage return is part of the text",
                              "// note\r\n/* a\r\nb */",
                              {Comment(1, " note\r"), Comment(2, " a\r"), Comment(3, "b ")}},
                    TScanCase{"unterminated block comment runs to the end",
                              "x /* open\nstill",
                              {Comment(1, " open"), Comment(2, "still")}},
                    TScanCase{"a line comment ends at its line end despite a backslash",
                              "// a \\\n\"text\"",
                              {Comment(1, " a \\"), Literal(2, "text")}},
                    TScanCase{"a quote inside a comment opens no literal",
                              "/* \" q */ x\n// \"\n\"s\"",
                              {Comment(1, " \" q "), Comment(2, " \""), Literal(3, "s")}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Directives, ScanSourceCases,
    testing::Values(
        TScanCase{"string of a define", "#define S \"text\"\n", {}},
        TScanCase{"string after a continued define (LF)", "#define S \\\n  \"text\"\n", {}},
        TScanCase{"string after a continued define (CR LF)", "#define S \\\r\n  \"text\"\r\n", {}},
        TScanCase{"string after a define without continuation",
                  "#define S 1\n\"text\"\n",
                  {Literal(2, "text")}},
        TScanCase{"indented directive", "  #  pragma message(\"text\")\n", {}},
        TScanCase{"comments in directive lines are reported",
                  "#define X 1 // note",
                  {Comment(1, " note")}},
        TScanCase{
            "angle bracket runs to the line end", "#if A < B // note\n\"s\"", {Literal(2, "s")}},
        TScanCase{"include path with slashes",
                  "#include <a//b.h>\n#include <x/*y>\n// c",
                  {Comment(3, " c")}},
        TScanCase{"'>' ends the path only", "#include <a.h> // c", {Comment(1, " c")}},
        TScanCase{"'<' outside directives is ordinary", "if (a < b) // c", {Comment(1, " c")}},
        TScanCase{"'#' after other text", "x = y # z \"text\"", {Literal(1, "text")}},
        TScanCase{"'#' after a comment",
                  "/* c d */ #define X \"text\"",
                  {Comment(1, " c d "), Literal(1, "text")}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Literals, ScanSourceCases,
    testing::Values(
        TScanCase{"quote in a character literal", "c = '\"'; s = \"one\";", {Literal(1, "one")}},
        TScanCase{"escaped apostrophe", "c = '\\''; s = \"one\";", {Literal(1, "one")}},
        TScanCase{"digit separator hides the rest of its line",
                  "n = 1'000; s = \"hidden\";\n\"shown\"",
                  {Literal(2, "shown")}},
        TScanCase{"unterminated literal ends at its line end",
                  "\"abc\nx = \"def\";",
                  {Literal(1, "abc"), Literal(2, "def")}},
        TScanCase{"literal continued with a backslash (LF)",
                  "s = \"one \\\ntwo\";\n// three",
                  {Literal(1, "one  two"), Comment(3, " three")}},
        TScanCase{"CR LF: the backslash takes the carriage return",
                  "s = \"one \\\r\ntwo\";\r\n",
                  {Literal(1, "one  "), Literal(2, ";\r")}},
        TScanCase{"character literal continued with a backslash",
                  "c = '\\\nx';\n// note",
                  {Comment(3, " note")}},
        TScanCase{"format specifiers and escapes become blanks",
                  "printf(\"%d items\\n\");",
                  {Literal(1, "  items ")}},
        TScanCase{"nothing but formatting", "printf(\"%d\\n\");", {}},
        TScanCase{"raw literal read like any other", "R\"(a\\tb)\"", {Literal(1, "(a b)")}},
        TScanCase{"backslash as the last byte", "\"abc\\", {Literal(1, "abc\\")}},
        TScanCase{"invalid UTF-8 passes unchanged",
                  "// caf\xE9\n\"\xFF\xFE\"",
                  {Comment(1, " caf\xE9"), Literal(2, "\xFF\xFE")}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ScanSource, AOneWordCommentInsideALineOfCodeNamesSomething) {
    // A comment of one word is left out when code shares its line, whether before or after it.
    // "alone" has its line to itself and "a" shares its line only with another comment, so both
    // are reported, and so are comments of several words beside code.
    EXPECT_EQ(Scan("int /*TFSCommand*/ Cmd;\nf(/*unused*/);\n/*virtual*/ void g();\n"
                   "x; /*trailing*/\n/*alone*/\nx; /* two words */\n/*a*/ // b\n"
                   "/* the count of\n   itmes */ x = 1;\n"),
              (std::vector<TFragment>{Comment(5, "alone"), Comment(6, " two words "),
                                      Comment(7, "a"), Comment(7, " b"),
                                      Comment(8, " the count of"), Comment(9, "   itmes ")}));
}

TEST(ForEachCodeIdentifier, TakesTheNamesOfCodeAndDirectivesOnly) {
    // The include path, comments and literals give no names, and neither do the letters inside the
    // numbers 0x1F and 1e5. Digits after the first letter belong to the name, as in ptr2len, and
    // :: separates TFoo from Bar.
    std::vector<std::string> names;
    ForEachCodeIdentifier("#include <sys/io_x.h>\n#define MAX_LEN 10 // note\n"
                          "int ptr2len = 0x1F + 1e5; s = \"in literal\"; c = 'q';\n"
                          "/* gone */ TFoo::Bar(x1);",
                          [&](std::string_view name) { names.emplace_back(name); });
    EXPECT_EQ(names, (std::vector<std::string>{"include", "define", "MAX_LEN", "int", "ptr2len",
                                               "s", "c", "TFoo", "Bar", "x1"}));
}

TEST(ScanSource, OptionsChooseWhatIsReported) {
    // The first three comments look like code and are skipped by default. The quote in the block
    // comment must open no literal, whichever options are set, or "text" would be read wrongly.
    const std::string source = "// i++;\n// delete p; }\n// x = Foo::Bar\n// fix this later\n"
                               "/* \" q */ \"text\"";
    EXPECT_EQ(Scan(source), (std::vector<TFragment>{Comment(4, " fix this later"),
                                                    Comment(5, " \" q "), Literal(5, "text")}));

    TScanOptions allComments;
    allComments.SkipCodeLikeComments = false;
    // Four line comments, the block comment and the literal.
    EXPECT_EQ(Scan(source, allComments).size(), 6u);

    TScanOptions noComments;
    noComments.CheckComments = false;
    EXPECT_EQ(Scan(source, noComments), (std::vector<TFragment>{Literal(5, "text")}));

    TScanOptions noStrings;
    noStrings.CheckStrings = false;
    EXPECT_EQ(Scan(source, noStrings),
              (std::vector<TFragment>{Comment(4, " fix this later"), Comment(5, " \" q ")}));
}

TEST(ScanSource, LineNumbersStayRightAfterEveryKindOfConstruct) {
    std::string source;
    for (int i = 0; i < 500; ++i)
        source += "#define A \\\nB\n/* a\nb */ s = \"x\\\ny\"; c = '\\\n';\n";
    source += "// last";
    const auto fragments = Scan(source);
    // Stops the test here if nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(fragments.empty());
    EXPECT_EQ(fragments.back(), Comment(3001, " last"));
}

TEST(ScanSource, HugeLinesAndBrokenInputs) {
    const std::string words(100000, 'a');
    // A long run of specifiers that are begun but not finished, which has to come back unchanged.
    std::string specifiers;
    for (int i = 0; i < 50000; ++i)
        specifiers += "%.";
    // A hex escape has no limit on its digits, so this whole string is one escape and becomes a
    // single blank.
    const std::string hexEscape = "\\x" + std::string(100000, 'f');

    EXPECT_EQ(Scan("// " + words), (std::vector<TFragment>{Comment(1, " " + words)}));
    EXPECT_EQ(Scan("\"" + specifiers + "\""), (std::vector<TFragment>{Literal(1, specifiers)}));
    EXPECT_EQ(Scan("\"" + hexEscape + "z\""), (std::vector<TFragment>{Literal(1, " z")}));
    EXPECT_EQ(Scan("/*" + std::string(100000, '\n')).size(), 0u);
    // The quotes pair up into empty literals, which are not reported. The apostrophes below do the
    // same as character literals.
    EXPECT_EQ(Scan(std::string(100000, '"')).size(), 0u);
    EXPECT_EQ(Scan(std::string(100000, '\'')).size(), 0u);

    std::string noise;
    // 7919 is odd, so the values run through all 256 bytes before they repeat. The noise is the
    // same on every run, and the product stays below the limit of a 32-bit int.
    for (int i = 0; i < 100000; ++i)
        noise += static_cast<char>((i * 7919) % 256);
    EXPECT_NO_THROW(Scan(noise));
}

struct TStripCase {
    std::string Input;
    std::string Expected;
};

class StripFormattingCases : public testing::TestWithParam<TStripCase> {};

TEST_P(StripFormattingCases, ReplacesEachSpecifierAndEscapeByOneBlankAndKeepsPathSeparators) {
    EXPECT_EQ(StripFormatting(GetParam().Input), GetParam().Expected);
}

// Runs on the same table as the test above and ties the two functions together:
// OffsetBeforeStripping has to lead from each remaining byte to an equal byte of the input,
// without ever going backwards.
TEST_P(StripFormattingCases, EveryByteLeftIsFoundAgainInTheInput) {
    const std::string& input = GetParam().Input;
    const std::string& stripped = GetParam().Expected;
    size_t last = 0;
    for (size_t k = 0; k < stripped.size(); ++k) {
        // A blank may stand for a whole specifier or escape, so there need not be an equal byte in
        // the input.
        if (stripped[k] == ' ')
            continue;
        const size_t at = OffsetBeforeStripping(input, k);
        // An assertion rather than an expectation, because the next line indexes the input with
        // this offset.
        ASSERT_LT(at, input.size()) << input << " @" << k;
        EXPECT_EQ(input[at], stripped[k]) << input << " @" << k;
        EXPECT_GE(at, last) << input << " @" << k;
        last = at;
    }
}

TEST(StripFormatting, WordsAreFoundWhereTheLiteralWritesThem) {
    const std::string literal = "%5.2f fille\\n wordz %% \\x41ok";
    ASSERT_EQ(StripFormatting(literal), "  fille  wordz    ok");
    // "%5.2f" shrinks from five bytes to one, so fille moves from offset 6 to 2. Behind it "\n"
    // loses one more byte, which puts wordz at 9 instead of 14; "%%" and "\x41" lose another four
    // together, which puts ok at 18 instead of 27.
    EXPECT_EQ(OffsetBeforeStripping(literal, 2), 6u);
    EXPECT_EQ(OffsetBeforeStripping(literal, 9), 14u);
    EXPECT_EQ(OffsetBeforeStripping(literal, 18), 27u);
}

// In "50% off" the blank counts as a flag and the o as the conversion, so "% o" becomes one blank
// and "ff" is left. An octal escape ends after three digits, which keeps the 3 of \0123, while
// \x41BCg loses all four hex digits. A doubled backslash leaves one backslash, and one before a
// letter that forms no escape, as in \Tmp, stays; the \n of \new is still taken for an escape.
INSTANTIATE_TEST_SUITE_P(
    Examples, StripFormattingCases,
    testing::Values(TStripCase{"Total: %5.2f%%\\n", "Total:    "},
                    TStripCase{"%-10s|%lld|%zu|%p|%%|%hhx|%.*f", " | | | | | | "},
                    TStripCase{R"(\x41\u00e9\012\"\\\t)", "    \\ "},
                    TStripCase{"50% off", "50 ff"}, TStripCase{"%1$s", "%1$s"},
                    TStripCase{"100%", "100%"}, TStripCase{R"(\x41BCg)", " g"},
                    TStripCase{R"(\u12g)", " g"}, TStripCase{R"(\0123)", " 3"},
                    TStripCase{"a\\\nb", "a b"}, TStripCase{"\xFF%d\xFE\\\xC3", "\xFF \xFE\\\xC3"},
                    TStripCase{R"(..\\Source\\Unit.cpp)", R"(..\Source\Unit.cpp)"},
                    TStripCase{R"(C:\Tmp\Dir\new)", "C:\\Tmp\\Dir ew"},
                    TStripCase{R"(\xg\U0001F600x)", R"(\xg x)"},
                    TStripCase{"%08.3lf|%00012d|%#x|%+d|% d|%0000", " | | | | |%0000"},
                    TStripCase{"plain text", "plain text"}, TStripCase{"", ""}));

struct TCodeCase {
    const char* Comment;
    bool Expected;
};

class LooksLikeCodeCases : public testing::TestWithParam<TCodeCase> {};

TEST_P(LooksLikeCodeCases, TellsCodeFromProse) {
    EXPECT_EQ(LooksLikeCode(GetParam().Comment), GetParam().Expected) << GetParam().Comment;
}

// A semicolon or brace at the end marks code, even with blanks or a carriage return behind it, and
// so does a leading #include or #define. An operator or a call alone is not enough: "a == b" is
// code, but "when x == 0 the list is empty" is prose.
INSTANTIATE_TEST_SUITE_P(
    Examples, LooksLikeCodeCases,
    testing::Values(TCodeCase{"", false}, TCodeCase{" \t\r", false}, TCodeCase{" i++; ", true},
                    TCodeCase{"if (a) {", true}, TCodeCase{"}\r", true},
                    TCodeCase{"see Foo::Bar", false}, TCodeCase{"p->next is null", false},
                    TCodeCase{"when x == 0 the list is empty", false},
                    TCodeCase{"call name() first", false}, TCodeCase{"a == b", true},
                    TCodeCase{"a += b", true}, TCodeCase{"#include later", true},
                    TCodeCase{"#define it", true}, TCodeCase{"fix this later", false},
                    TCodeCase{"a = b", true}, TCodeCase{"x = p->next", true},
                    TCodeCase{"f(x) || g(y)", true}));

} // namespace
