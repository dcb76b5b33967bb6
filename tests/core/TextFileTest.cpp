#include "core/TextFile.h"
#include "TestUtil.h"
#include "core/FileUtil.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(TextFile, ReadTextFileDecodesToUtf8) {
    TTempDir dir;
    struct TCase {
        std::string Codepage;
        std::string Bytes;
        std::string Expected;
    } cases[] = {
        {"cp1250",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "caf\xC3\xA9"},
        {"cp1250",
         "caf\xE9 ma\xF1"
         "ana",
         "caf\xC3\xA9 ma\xC5\x84"
         "ana"},
        {"CP-1252",
         "ma\xF1"
         "ana",
         "ma\xC3\xB1"
         "ana"},
        {"ISO-8859-2", "\xE6\xB1", "\xC4\x87\xC4\x85"},
        // Lone continuation bytes, an overlong form, a surrogate: not UTF-8.
        {"cp1250", "stray \x80\xBF bytes", "stray \xE2\x82\xAC\xC5\xBC bytes"},
        {"cp1252", "T\xFCr", "T\xC3\xBCr"},
        {"cp1252", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"cp1252", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cp1250", std::string("\xFF\xFEG\0r\0\xF6\0\xDF\0e\0", 12),
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"cp1250", std::string("\xFE\xFF\0<\0P\0>", 8), "<P>"},
        {"cp1250", std::string("\xFF\xFE\0\0A\0\0\0", 8), "A"},
        {"cp1250", std::string("\0\0\xFE\xFF\0\0\0A", 8), "A"},
        // Lone CRs end lines; CRLF stays.
        {"cp1250", "a\rb\r\nc\r", "a\nb\r\nc\n"},
        {"utf8", "caf\xE9", "caf\xE9"},
        {"no-such-page", "caf\xE9", "caf\xE9"},
        {"cp1250", "\xEF\xBB\xBF", ""},
    };
    for (const TCase& c : cases) {
        WriteTestFile(dir / "t.txt", c.Bytes);
        EXPECT_EQ(ReadTextFile(dir / "t.txt", c.Codepage), c.Expected) << c.Codepage;
    }
}

TEST(TextFile, AnsiOnAnAsciiOrUtf8SystemIsWindows1252) {
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    for (const char* locale : {"C.UTF-8", "C"}) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(DecodeText("Gr\xF6\xDF"
                             "e \x93quoted\x94",
                             "ansi"),
                  "Gr\xC3\xB6\xC3\x9F"
                  "e \xE2\x80\x9Cquoted\xE2\x80\x9D")
            << locale;
    }
    old ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
}

TEST(TextFile, MissingFilesAndFoldersRaise) {
    TTempDir dir;
    EXPECT_THROW(ReadTextFile(dir / "missing.dfm", "cp1250"), EInOutError);
    fs::create_directory(dir / "dir.cpp");
    EXPECT_THROW(ReadTextFile(dir / "dir.cpp", "cp1250"), EInOutError);
}

} // namespace
