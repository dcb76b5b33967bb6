#include "core/PrintableText.h"

#include <gtest/gtest.h>

namespace {
struct TPrintableCase {
    const char* Name;
    std::string Text;
    std::string Printed;
};

class Printable : public testing::TestWithParam<TPrintableCase> {};
} // namespace

TEST_P(Printable, EscapesWhatCouldTakeOverATerminalOrALine) {
    EXPECT_EQ(PrintableText(GetParam().Text), GetParam().Printed);
}

INSTANTIATE_TEST_SUITE_P(
    PrintableText, Printable,
    testing::Values(
        TPrintableCase{"Plain", "Main.dfm: Caption \\ path\\to\\Unit.cpp",
                       "Main.dfm: Caption \\ path\\to\\Unit.cpp"},
        TPrintableCase{"Utf8StaysAsItIs",
                       "Gr\xC3\xB6\xC3\x9F"
                       "e \xE2\x80\x9Cq\xE2\x80\x9D \xF0\x9F\x98\x80",
                       "Gr\xC3\xB6\xC3\x9F"
                       "e \xE2\x80\x9Cq\xE2\x80\x9D \xF0\x9F\x98\x80"},
        TPrintableCase{"ClearScreen", "a\x1b[2Jb", "a\\x1b[2Jb"},
        TPrintableCase{"ForgedLine", "x\n::error::forged\r", "x\\x0a::error::forged\\x0d"},
        TPrintableCase{"NulTabDel", std::string("a\0b\tc\x7f", 6), "a\\x00b\\x09c\\x7f"},
        TPrintableCase{"C1AsUtf8",
                       "\xC2\x9B"
                       "31m \xC2\x85",
                       "\\u009b31m \\u0085"},
        TPrintableCase{"C1AsRawByte",
                       "\x9B"
                       "31m \xA0",
                       "\\x9b31m \xA0"},
        TPrintableCase{"BidiOverrides",
                       "abc\xE2\x80\xAE"
                       "fdp.exe \xE2\x81\xA6x\xE2\x81\xA9",
                       "abc\\u202efdp.exe \\u2066x\\u2069"},
        TPrintableCase{"NearBidiButNot", "\xE2\x80\xA9\xE2\x80\xAF", "\xE2\x80\xA9\xE2\x80\xAF"}),
    [](const testing::TestParamInfo<TPrintableCase>& info) { return info.param.Name; });

TEST(PrintableText, LineFeedsCanBeKeptForQuotedValues) {
    EXPECT_EQ(PrintableText("one\ntwo\r\n\x1b", {.KeepLineFeeds = true}), "one\ntwo\\x0d\n\\x1b");
}
