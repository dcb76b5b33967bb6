/*
 * Calls the text helpers with short byte strings and compares the results with exact values, at
 * the borders of ranges and on malformed UTF-8 as well as on plain text. The helpers take raw
 * bytes in a std::string, so a literal with a NUL inside is passed with an explicit length. The
 * UTF-8 rules run one test body over a table of cases, while the other tests stand alone. The
 * pattern and column counter tests work on objects: a pattern is built once and then applied to a
 * text, and a counter carries its position from call to call.
 */
#include "core/TextUtil.h"

#include <gtest/gtest.h>

using TStrings = std::vector<std::string>;

TEST(TextUtil, TrimControlRemovesBytesUpToSpaceAtBothEndsOnly) {
    // Without the length the string would end at the leading NUL. Ten bytes reach up to and
    // including \x1F, and the blank between a and b has to survive.
    EXPECT_EQ(TrimControl(std::string("\0\t\r\n a b \x1F ", 10)), "a b");
    EXPECT_EQ(TrimControl(" \t "), "");
    EXPECT_EQ(TrimControl(""), "");
    // C2 A0 is the no-break space in UTF-8. Both bytes lie above 20, so a trim that goes by bytes
    // keeps them.
    EXPECT_EQ(TrimControl("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
}

TEST(TextUtil, AsciiCaseFunctionsLeaveOtherBytesAlone) {
    // The characters @ [ ` { sit directly beside A-Z and a-z in ASCII, so a range check that is
    // off by one would change them.
    EXPECT_EQ(AsciiUpper("abz@[`{ äö"), "ABZ@[`{ äö");
    EXPECT_EQ(AsciiLower("ABZ@[`{ ÄÖ"), "abz@[`{ ÄÖ");
    EXPECT_TRUE(SameTextAscii("Form1.Caption", "FORM1.caption"));
    EXPECT_FALSE(SameTextAscii("Ä", "ä"));
    EXPECT_FALSE(SameTextAscii("abc", "abcd"));
    EXPECT_TRUE(StartsWithAsciiNoCase("Items.Strings", "ITEMS."));
    EXPECT_FALSE(StartsWithAsciiNoCase("Item", "Items"));
}

TEST(TextUtil, CompareTextAsciiOrdersByUpperCasedBytes) {
    EXPECT_EQ(CompareTextAscii("abc", "ABC"), 0);
    EXPECT_LT(CompareTextAscii("abc", "ABD"), 0);
    EXPECT_GT(CompareTextAscii("b", "A"), 0);
    EXPECT_LT(CompareTextAscii("ab", "abc"), 0);
    EXPECT_GT(CompareTextAscii("abc", "AB"), 0);
    // Letters fold to upper case, so they sort before "_" (5F).
    EXPECT_LT(CompareTextAscii("a", "_"), 0);
    // Bytes above 7F compare unsigned.
    EXPECT_GT(CompareTextAscii("\xC3\xA4", "z"), 0);
}

TEST(TextUtil, SplitStringKeepsEmptyParts) {
    EXPECT_EQ(SplitString("a,b,c", ','), (TStrings{"a", "b", "c"}));
    // Four separators give five parts, also at both ends. By the same count an empty text gives
    // one empty part, not an empty list.
    EXPECT_EQ(SplitString(",a,,b,", ','), (TStrings{"", "a", "", "b", ""}));
    EXPECT_EQ(SplitString("", ','), TStrings{""});
    EXPECT_EQ(SplitString("abc", ','), TStrings{"abc"});
}

TEST(TextUtil, RemoveAndReplaceChar) {
    EXPECT_EQ(RemoveChar(" cpp, h ,dfm ", ' '), "cpp,h,dfm");
    EXPECT_EQ(RemoveChar("---", '-'), "");
    EXPECT_EQ(ReplaceChar("C:\\a\\b", '\\', '/'), "C:/a/b");
}

TEST(TextUtil, FormatHandlesEmptyAndLongResults) {
    EXPECT_EQ(Format("%s(%d): [%s/%s]", "a.dfm", 12, "TabOrder", "Warning"),
              "a.dfm(12): [TabOrder/Warning]");
    EXPECT_EQ(Format("%s", ""), "");
    // The result is 100002 bytes long, so formatting into a small fixed buffer would cut it.
    const std::string longText(100000, 'x');
    EXPECT_EQ(Format("<%s>", longText.c_str()), "<" + longText + ">");
}

struct TUtf8Case {
    // A NUL ends the case when this becomes a std::string, so a NUL byte cannot be tested through
    // this table.
    const char* Bytes;
    // 2 to 4 for a well-formed multi-byte sequence, and 0 both for an ASCII byte and for a broken
    // sequence. Valid tells those two apart.
    int LengthAtStart;
    bool Valid;
};

class Utf8Rule : public testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8Rule, SequenceLengthAndValidity) {
    const std::string bytes = GetParam().Bytes;
    EXPECT_EQ(Utf8SequenceLength(bytes, 0), GetParam().LengthAtStart);
    EXPECT_EQ(IsValidUtf8(bytes), GetParam().Valid);
    // Inside other text a sequence that is cut short meets a blank instead of the end of the
    // string, and must be rejected there too.
    EXPECT_EQ(IsValidUtf8("plain ascii " + bytes + " more"), GetParam().Valid);
}

// Accepted and rejected cases meet at the limits. E0 A0 80 is U+0800, the first code point that
// needs three bytes, while E0 9F BF would be U+07FF, which fits in two. F0 90 80 80 is U+10000,
// and F0 8F BF BF would be U+FFFF.
INSTANTIATE_TEST_SUITE_P(
    TextUtil, Utf8Rule,
    testing::Values(TUtf8Case{"A", 0, true}, TUtf8Case{"\x80", 0, false}, // stray continuation
                    TUtf8Case{"\xBF\xBF", 0, false},                      // stray continuations
                    TUtf8Case{"\xF8", 0, false},                          // no UTF-8 lead byte
                    TUtf8Case{"\xFF\xFE", 0, false},                      // no UTF-8 lead byte
                    TUtf8Case{"\xC0\x80", 0, false},                      // C0 always invalid
                    TUtf8Case{"\xC1\xBF", 0, false},                      // C1 always invalid
                    TUtf8Case{"\xC2\x80", 2, true},                       // U+0080
                    TUtf8Case{"\xDF\xBF", 2, true},                       // U+07FF
                    TUtf8Case{"\xC3", 0, false},                          // cut short
                    TUtf8Case{"\xC3(", 0, false},                         // no continuation
                    TUtf8Case{"\xE0\xA0\x80", 3, true},
                    TUtf8Case{"\xE0\x9F\xBF", 0, false}, // over-long
                    TUtf8Case{"\xED\x9F\xBF", 3, true},  // U+D7FF
                    TUtf8Case{"\xED\xA0\x80", 0, false}, // surrogate
                    TUtf8Case{"\xEF\xBF\xBF", 3, true}, TUtf8Case{"\xE2\x82", 0, false},
                    TUtf8Case{"\xF0\x90\x80\x80", 4, true},
                    TUtf8Case{"\xF0\x8F\xBF\xBF", 0, false}, // over-long
                    TUtf8Case{"\xF4\x8F\xBF\xBF", 4, true},  // U+10FFFF
                    TUtf8Case{"\xF4\x90\x80\x80", 0, false}, // too high
                    TUtf8Case{"\xF5\x80\x80\x80", 0, false},
                    TUtf8Case{"\xF7\xBF\xBF\xBF", 0, false}, TUtf8Case{"\xF0\x9F\x98", 0, false}));

TEST(TextUtil, SequenceLengthLooksOnlyAtTheGivenPosition) {
    // Offset 1 starts a two-byte character, 2 is its continuation byte, 3 starts a sequence whose
    // third byte is absent, and 99 is past the end, which gives 0 as well.
    const std::string text = "a\xC3\xA4\xE2\x82";
    EXPECT_EQ(Utf8SequenceLength(text, 1), 2);
    EXPECT_EQ(Utf8SequenceLength(text, 2), 0);
    EXPECT_EQ(Utf8SequenceLength(text, 3), 0);
    EXPECT_EQ(Utf8SequenceLength(text, 99), 0);
    EXPECT_TRUE(IsValidUtf8(""));
}

TEST(TextUtil, ColumnsCountCodePointsFromTheLineStart) {
    // The tab at 3 counts as one column, so the two-byte character at 4 is in column 2 and the
    // three-byte one at 6 in column 3. The broken byte at 13 also counts as one. Position 99 is
    // past the end and gives 1, the same column as just after the last line feed.
    const std::string text = "ab\n\t\xC3\xA4\xE2\x82\xAC x\r\n\xFFy\n";
    const struct {
        size_t Pos;
        int Column;
    } cases[] = {{0, 1}, {1, 2},  {2, 3},  {3, 1},  {4, 2},  {6, 3},
                 {9, 4}, {10, 5}, {13, 1}, {14, 2}, {15, 3}, {99, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnAt(text, c.Pos), c.Column) << c.Pos;
}

TEST(TextUtil, EncodeUtf8CoversEveryLengthAndNothingAboveTheLastCodePoint) {
    EXPECT_EQ(EncodeUtf8(0), std::string(1, '\0'));
    EXPECT_EQ(EncodeUtf8(0x7F), "\x7F");
    EXPECT_EQ(EncodeUtf8(0x80), "\xC2\x80");
    EXPECT_EQ(EncodeUtf8(0x7FF), "\xDF\xBF");
    EXPECT_EQ(EncodeUtf8(0x800), "\xE0\xA0\x80");
    // A surrogate is encoded like other three-byte values although IsValidUtf8 rejects these
    // bytes, so the output of EncodeUtf8 need not be valid UTF-8.
    EXPECT_EQ(EncodeUtf8(0xD800), "\xED\xA0\x80");
    EXPECT_EQ(EncodeUtf8(0xFFFF), "\xEF\xBF\xBF");
    EXPECT_EQ(EncodeUtf8(0x10000), "\xF0\x90\x80\x80");
    EXPECT_EQ(EncodeUtf8(0x10FFFF), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(EncodeUtf8(0x110000), "");
}

TEST(TextUtil, CaseFoldIsFullUnicodeFoldingAndKeepsBrokenBytes) {
    // Full folding can change the number of letters: ß becomes ss, so a folded text must not be
    // indexed with positions from the original.
    EXPECT_EQ(Utf8CaseFold("ÉCOLE Größe"), "école grösse");
    EXPECT_EQ(Utf8CaseFold("STRASSE"), Utf8CaseFold("Straße"));
    // The final sigma ς folds to σ, the same letter that Σ folds to.
    EXPECT_EQ(Utf8CaseFold("ΣΑΣ"), Utf8CaseFold("σας"));
    EXPECT_EQ(Utf8CaseFold("ǅ"), "ǆ");
    // The literals are split because B is a hex digit and would be read as part of the \xFF
    // escape.
    EXPECT_EQ(Utf8CaseFold("A\xFF"
                           "B\xC3"),
              "a\xFF"
              "b\xC3");
    EXPECT_EQ(Utf8CaseFold("\xED\xA0\x80Z"), "\xED\xA0\x80z");
    EXPECT_EQ(Utf8CaseFold(std::string("A\0B", 3)), std::string("a\0b", 3));
    EXPECT_EQ(Utf8CaseFold(""), "");
}

TEST(TextUtil, ConvertEncodingDecodesCodePagesAndSkipsWhatItCannot) {
    std::string out;
    ASSERT_TRUE(ConvertEncoding("CP1250", "UTF-8", "caf\xE9 \x8A", out));
    EXPECT_EQ(out, "café Š");
    // The euro sign does not exist in ISO-8859-1 and the last byte is an unfinished sequence. Both
    // are dropped, and the call still succeeds.
    ASSERT_TRUE(ConvertEncoding("UTF-8", "ISO-8859-1", "a€b\xC3", out));
    EXPECT_EQ(out, "ab");
    // The length keeps the NUL that belongs to the A. AC 20 is 20AC with its low byte first.
    ASSERT_TRUE(ConvertEncoding("UCS-2LE", "UTF-8", std::string("A\0\xAC\x20", 4), out));
    EXPECT_EQ(out, "A€");
    ASSERT_TRUE(ConvertEncoding("CP1252", "UTF-8", "", out));
    EXPECT_EQ(out, "");

    // An unknown name on either side makes the call fail and leaves the output as it was.
    out = "untouched";
    EXPECT_FALSE(ConvertEncoding("no-such-code-page", "UTF-8", "abc", out));
    EXPECT_FALSE(ConvertEncoding("CP1250", "no-such-code-page", "abc", out));
    EXPECT_EQ(out, "untouched");
}

TEST(TextUtil, ConvertEncodingKeepsLongResultsWhole) {
    // Every CP437 box-drawing byte becomes three bytes of UTF-8.
    const std::string in(300000, '\xC4');
    std::string out;
    ASSERT_TRUE(ConvertEncoding("CP437", "UTF-8", in, out));
    ASSERT_EQ(out.size(), in.size() * 3);
    EXPECT_EQ(out.substr(out.size() - 3), "─");
    // Four bytes for each ASCII byte plus a byte-order mark: close to the first buffer's size.
    ASSERT_TRUE(ConvertEncoding("UTF-8", "UTF-32", std::string(1000, 'a'), out));
    EXPECT_EQ(out.size(), 4004u);
    // Bytes skipped all along a text many times the size of a piece of output.
    std::string withEuros;
    for (int i = 0; i < 3000; ++i)
        withEuros += "aaaaaaaa€";
    ASSERT_TRUE(ConvertEncoding("UTF-8", "ISO-8859-1", withEuros, out));
    EXPECT_EQ(out, std::string(24000, 'a'));
}

TEST(BytePatternTest, MatchesBytesGroupByGroupAndReplacesWithBlanks) {
    const TBytePattern pattern(R"((?i)<(a)|(b)>)");
    std::vector<std::vector<std::string>> matches;
    pattern.ForEachMatch("x<A b> \xFF<a", [&](const TBytePattern::TGroups& groups) {
        matches.emplace_back(groups.begin(), groups.end());
    });
    // Group 0 is the whole match. A group without a match is an empty string when a later group
    // matched, and is left out at the end: "<A" yields two entries, "b>" three.
    EXPECT_EQ(matches,
              (std::vector<std::vector<std::string>>{{"<A", "A"}, {"b>", "", "b"}, {"<a", "a"}}));
    const TBytePattern anyByte("a.c");
    // The dot matches a line feed and a byte that is not valid UTF-8. A match of three bytes
    // becomes one blank, so positions shift.
    EXPECT_EQ(anyByte.ReplaceEachWithBlank("a\nc-a\xFF"
                                           "c-abd"),
              " - -abd");
    const TBytePattern empty("x*");
    // x* matches the empty text before a, before b and at the end, which puts in three blanks
    // without removing a letter.
    EXPECT_EQ(empty.ReplaceEachWithBlank("ab"), " a b ");
    EXPECT_THROW(TBytePattern("("), std::logic_error);
}

TEST(BytePatternTest, AMatcherThatGivesUpIsAnErrorNotTheEndOfTheMatches) {
    // Nested repetition without a way out: the matcher hits its limit long before it is done.
    const TBytePattern catastrophic("(a|aa)+c");
    // The b after sixty letters a defeats every way of splitting them into a and aa. Taken as "no
    // match", giving up would look like a text searched to its end.
    EXPECT_THROW(catastrophic.ForEachMatch(std::string(60, 'a') + "bc", [](const auto&) {}),
                 EPatternError);
}

// Counting on from the position before gives what counting from the line's start gives, in
// order or not, across line ends and multi-byte characters.
TEST(TextUtil, AColumnCounterAgreesWithColumnAt) {
    const std::string text = "ab\xC3\xA9 cd\n\xE2\x82\xAC x\ty\n\nlast \xF0\x9F\x98\x80 z";
    std::vector<size_t> positions;
    for (size_t pos = 0; pos <= text.size() + 1; ++pos)
        positions.push_back(pos);
    // These positions come after the end of the text was reached, so the counter has to go back
    // and then forward again.
    for (const size_t pos : {size_t{12}, size_t{3}, size_t{0}, size_t{20}, size_t{13}})
        positions.push_back(pos);
    // One counter serves the whole list, since a new one per position would never count on from an
    // earlier call.
    TColumnCounter counter(text);
    for (const size_t pos : positions)
        EXPECT_EQ(counter.ColumnAt(pos), ColumnAt(text, pos)) << pos;
}
