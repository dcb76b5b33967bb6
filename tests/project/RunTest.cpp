/*
 * Tests reading a file into UTF-8 text and running the project checker over a list of files. A
 * test writes its files into a temporary folder, adjusts the global AppSettings, calls
 * ReadTextFile or FChecker.Run, and then compares the returned text or the checker's Log and
 * Findings. Since AppSettings is shared by the whole process, the fixture replaces it before each
 * test and resets it afterwards. A setting must therefore be changed before the call that is meant
 * to see it.
 */
#include "TestUtil.h"
#include "core/FileUtil.h"
#include "core/Settings.h"
#include "project/ProjectCheck.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class RunTest : public ::testing::Test {
protected:
    void SetUp() override { AppSettings = TAppSettings(FDir / "settings.cfg"); }
    void TearDown() override { AppSettings = TAppSettings(); }

    // Returns the full path, so the result can go straight into a file list. Writing the same name
    // again replaces the content, which the codepage cases rely on with t.txt.
    std::string Write(const std::string& name, const std::string& content) {
        WriteTestFile(FDir / name, content);
        return FDir / name;
    }

    TTempDir FDir;
    TProjectChecker FChecker;
};

// The fallback codepage matters just for text that is not UTF-8: under cp1250 the byte F1 becomes
// C5 84, under CP-1252 C3 B1. A byte order mark is dropped, and a file of nothing else gives an
// empty text. Stray bytes 80 and BF alone do not trigger the conversion, and an unknown codepage
// name leaves the bytes as they are. Literals are split before "ana" because a hex escape would
// swallow the letter a.
TEST_F(RunTest, ReadTextFileDecodesToUtf8) {
    struct TCase {
        std::string Codepage;
        std::string Bytes;
        std::string Expected;
    } cases[] = {
        {"cp1250", "\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xC3\xA9"},
        {"cp1250", "caf\xE9 ma\xF1" "ana", "caf\xC3\xA9 ma\xC5\x84" "ana"},
        {"CP-1252", "ma\xF1" "ana", "ma\xC3\xB1" "ana"},
        {"ISO-8859-2", "\xE6\xB1", "\xC4\x87\xC4\x85"},
        {"cp1250", "only stray \x80\xBF bytes", "only stray \x80\xBF bytes"},
        {"utf8", "caf\xE9", "caf\xE9"},
        {"no-such-page", "caf\xE9", "caf\xE9"},
        {"cp1250", "\xEF\xBB\xBF", ""},
    };
    for (const TCase& c : cases) {
        AppSettings.general.fallbackCodepage = c.Codepage;
        // Starts as true so that the check below proves the call clears the flag.
        bool isBinary = true;
        EXPECT_EQ(ReadTextFile(Write("t.txt", c.Bytes), isBinary), c.Expected) << c.Codepage;
        EXPECT_FALSE(isBinary);
    }
}

TEST_F(RunTest, AnsiOnAUtf8SystemLeavesTheBytesAlone) {
    const char* old = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old is tested just
    // for null, so a variable that was unset is unset again instead of becoming empty.
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    AppSettings.general.fallbackCodepage = "ansi";
    bool isBinary = false;
    const std::string text = ReadTextFile(Write("t.txt", "caf\xE9 \xF4\xB1"), isBinary);
    old ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    EXPECT_EQ(text, "caf\xE9 \xF4\xB1");
}

TEST_F(RunTest, ReadTextFileFlagsBinaryFormsAndRaisesOnMissingFiles) {
    bool isBinary = false;
    // The byte 06 is the length of the class name TForm1 that follows the TPF0 signature: 4 + 1 +
    // 6 = 11 bytes.
    EXPECT_EQ(ReadTextFile(Write("b.dfm", std::string("TPF0\x06TForm1", 11)), isBinary), "");
    EXPECT_TRUE(isBinary);
    EXPECT_THROW(ReadTextFile(FDir / "missing.dfm", isBinary), EInOutError);
    fs::create_directory(FDir / "dir.cpp");
    EXPECT_THROW(ReadTextFile(FDir / "dir.cpp", isBinary), EInOutError);
}

TEST_F(RunTest, EmptyListGivesOnlyTheCountLine) {
    FChecker.Run({}, true, false);
    EXPECT_EQ(FChecker.Log, (std::vector<std::string>{"Files: 0 (0 DFM, 0 source, 0 ignored)"}));
    EXPECT_EQ(FChecker.Findings.Count(), 0);
}

// The extension and the ignored path match regardless of case. b.res counts as a source, so the
// two sources are b.res and d.h. The ignored file is part of the total of 4 but is not announced,
// hence three calls.
TEST_F(RunTest, CountsFormsSourcesAndIgnoredFiles) {
    const std::vector<std::string> files{Write("a.DFM", "object F: TForm\nend\n"),
                                         Write("b.res", "x"), Write("old/c.cpp", "x"),
                                         Write("d.h", "x")};
    AppSettings.general.ignoredPaths = {FDir / "OLD/"};
    int announced = 0;
    FChecker.Run(files, false, false,
                 [&](const std::string&, int, int total, bool&) {
                     ++announced;
                     EXPECT_EQ(total, 4);
                 });
    EXPECT_EQ(FChecker.Log, (std::vector<std::string>{"Files: 4 (1 DFM, 2 source, 1 ignored)"}));
    EXPECT_EQ(announced, 3);
}

TEST_F(RunTest, CancelKeepsWhatWasFound) {
    std::vector<std::string> files;
    for (const char* name : {"a.dfm", "b.dfm", "c.dfm", "d.dfm"})
        files.push_back(Write(name, "object F: TForm\nobject A: TEdit\nTabOrder = 1\nend\n"
                                    "object B: TEdit\nTabOrder = 1\nend\nend\n"));
    std::vector<std::string> announced;
    FChecker.Run(files, true, false,
                 [&](const std::string& msg, int current, int, bool& cancel) {
                     announced.push_back(msg);
                     // current counts from 0, so this stops at c.dfm: it has been announced but is
                     // not checked, and the log counts two forms out of four.
                     cancel = current == 2;
                 });
    EXPECT_EQ(announced, (std::vector<std::string>{"a.dfm", "b.dfm", "c.dfm"}));
    EXPECT_EQ(FChecker.Log, (std::vector<std::string>{"Files: 4 (2 DFM, 0 source, 0 ignored)",
                                                      "Cancelled"}));
    ASSERT_GT(FChecker.Findings.Count(), 0);
    for (int i = 0; i < FChecker.Findings.Count(); ++i)
        EXPECT_NE(FChecker.Findings.Items(i).FileName, FDir / "c.dfm");
}

// The findings follow the order of the list, and all five files count as forms even though four
// fail.
TEST_F(RunTest, FileProblemsBecomeFindingsAndTheRunGoesOn) {
    fs::create_directory(FDir / "folder.dfm");
    const std::vector<std::string> files{
        Write("bin.dfm", std::string("TPF0\x00\x01", 6)), Write("bad.dfm", "object F: TForm\n  Left = \n"),
        FDir / "folder.dfm", FDir / "vanished.dfm", Write("good.dfm", "object F: TForm\nend\n")};
    FChecker.Run(files, true, false);
    ASSERT_EQ(FChecker.Findings.Count(), 4);
    const TFinding& binary = FChecker.Findings.Items(0);
    EXPECT_EQ(binary.Severity, fsInfo);
    EXPECT_EQ(binary.Context, "dfm");
    EXPECT_EQ(binary.Message, "Binary DFM skipped (save as text to check it)");
    const TFinding& parse = FChecker.Findings.Items(1);
    EXPECT_EQ(parse.Severity, fsError);
    EXPECT_EQ(parse.Line, 3);
    EXPECT_EQ(parse.Message, "Cannot parse DFM: line 3: unexpected end of file in property value");
    for (int i : {2, 3}) {
        const TFinding& f = FChecker.Findings.Items(i);
        EXPECT_EQ(f.Context, "file");
        EXPECT_EQ(f.Line, 0);
        EXPECT_EQ(f.Message.rfind("Cannot check file: ", 0), 0u) << f.Message;
    }
    EXPECT_EQ(FChecker.Log[0], "Files: 5 (5 DFM, 0 source, 0 ignored)");
}

// TabOrder jumps from 0 to 2, which is one gap. The second run on the same checker finds nothing,
// so a run neither keeps old findings nor old settings.
TEST_F(RunTest, TabOrderOptionsComeFromTheSettings) {
    const std::string form = Write("f.dfm", "object F: TForm\n"
                                            "object A: TEdit\nTabOrder = 0\nend\n"
                                            "object B: TEdit\nTabOrder = 2\nend\nend\n");
    FChecker.Run({form}, true, false);
    EXPECT_EQ(FChecker.Findings.Count(), 1);
    AppSettings.tabOrder.checkGaps = false;
    FChecker.Run({form}, true, false);
    EXPECT_EQ(FChecker.Findings.Count(), 0);
}

} // namespace
