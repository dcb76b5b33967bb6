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
        {"cp1250", "only stray \x80\xBF bytes", "only stray \x80\xBF bytes"},
        {"utf8", "caf\xE9", "caf\xE9"},
        {"no-such-page", "caf\xE9", "caf\xE9"},
        {"cp1250", "\xEF\xBB\xBF", ""},
    };
    for (const TCase& c : cases) {
        WriteTestFile(dir / "t.txt", c.Bytes);
        EXPECT_EQ(ReadTextFile(dir / "t.txt", c.Codepage), c.Expected) << c.Codepage;
    }
}

TEST(TextFile, AnsiOnAUtf8SystemLeavesTheBytesAlone) {
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::string text = DecodeText("caf\xE9 \xF4\xB1", "ansi");
    old ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    EXPECT_EQ(text, "caf\xE9 \xF4\xB1");
}

TEST(TextFile, MissingFilesAndFoldersRaise) {
    TTempDir dir;
    EXPECT_THROW(ReadTextFile(dir / "missing.dfm", "cp1250"), EInOutError);
    fs::create_directory(dir / "dir.cpp");
    EXPECT_THROW(ReadTextFile(dir / "dir.cpp", "cp1250"), EInOutError);
}

} // namespace
