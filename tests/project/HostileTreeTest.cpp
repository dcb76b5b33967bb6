/*
 * Runs an installed copy of the program over folders with odd file names, files that are no
 * regular files, and broken forms, and checks its exit code and printed findings. Each test fills
 * the folder "tree" inside the fixture's temporary folder, calls Check and then looks through the
 * output. A good form with one known mistake shows that the run still does its work beside the bad
 * files.
 */
#include "TestUtil.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const char* const FormWithDuplicate = "object F: TForm\n"
                                      "  object A: TEdit\n    TabOrder = 0\n  end\n"
                                      "  object B: TEdit\n    TabOrder = 0\n  end\n"
                                      "end\n";

class HostileTreeTest : public ::testing::Test {
protected:
    void SetUp() override { FExe = InstallQuillmarkCopy(FDir.Path()); }
    TProcessResult Check(const std::string& path, const std::string& only) {
        return RunProcess(FExe, {"--check", path, only}, FDir.Path());
    }
    // Counts the places where the text occurs. The search moves on by one character, so
    // overlapping matches count too: "aa" occurs twice in "aaa".
    int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
            ++n;
        return n;
    }

    TTempDir FDir;
    std::string FExe;
};

TEST_F(HostileTreeTest, OddFileNamesAreCheckedAndPrintedOnOneLine) {
    // Written is the name on disk and Printed its form in the output. The line break becomes the
    // four characters \x0a, because a raw one would split the finding over two lines. The invalid
    // UTF-8 bytes and the ampersand come out unchanged.
    struct TName {
        std::string Written, Printed;
    } names[] = {{"bad\xFF\xFE.dfm", "bad\xFF\xFE.dfm"},
                 {"new\nline.dfm", "new\\x0aline.dfm"},
                 {"-leading.dfm", "-leading.dfm"},
                 {"sp ace&amp.dfm", "sp ace&amp.dfm"}};
    for (const TName& name : names)
        WriteTestFile(FDir / ("tree/" + name.Written), FormWithDuplicate);
    const TProcessResult r = Check(FDir / "tree", "--tab");
    EXPECT_EQ(r.ExitCode, 1);
    for (const TName& name : names)
        EXPECT_NE(r.Stdout.find(FDir / ("tree/" + name.Printed) + "(2): [TabOrder/Warning]"),
                  std::string::npos)
            << name.Printed;
    EXPECT_NE(r.Stdout.find("Files: 4 (4 DFM, 0 source, 0 ignored); findings: 4 TabOrder"),
              std::string::npos);
}

TEST_F(HostileTreeTest, FifosAndDevicesAreReportedNotRead) {
    WriteTestFile(FDir / "tree/ok.dfm", FormWithDuplicate);
    ASSERT_EQ(::mkfifo((FDir / "tree/pipe.dfm").c_str(), 0644), 0);
    // Reading /dev/zero would never reach an end. The link has the extension of a form, so it is
    // met during the walk like any other file.
    fs::create_symlink("/dev/zero", FDir / "tree/zero.dfm");
    const TProcessResult r = Check(FDir / "tree", "--tab");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(Count(r.Stdout, "[File/Error] file: Cannot check file: "), 2) << r.Stdout;
    // The warning from ok.dfm shows that the two unreadable files did not stop the check of the
    // rest.
    EXPECT_EQ(Count(r.Stdout, "[TabOrder/Warning]"), 1);
}

TEST_F(HostileTreeTest, EveryKindOfBrokenFileGivesAFindingAndTheRunEnds) {
    const std::string missingEnd = "object F: TForm\n  object A: TEdit\n";
    const std::string unclosed = "object F: TForm\n  Caption = 'never closed\nend\n";
    // 200000 objects inside one another, none of them closed. A parser that calls itself for each
    // level without a limit would run out of stack here.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "object A: TPanel\n";
    WriteTestFile(FDir / "tree/empty.dfm", "");
    WriteTestFile(FDir / "tree/bom.dfm", "\xEF\xBB\xBF");
    WriteTestFile(FDir / "tree/cut.dfm", missingEnd);
    WriteTestFile(FDir / "tree/string.dfm", unclosed);
    WriteTestFile(FDir / "tree/deep.dfm", deep);
    WriteTestFile(FDir / "tree/invalid.cpp", "// caf\xE9 \xFF\xFE /* \"\n");
    const TProcessResult r = Check(FDir / "tree", "--tab");
    EXPECT_EQ(r.ExitCode, 1);
    // Five forms fail to parse: the empty one, the one with just a byte order mark, and cut,
    // string and deep. The source file with invalid bytes is counted below but adds no parse
    // error.
    EXPECT_EQ(Count(r.Stdout, "[File/Error] dfm: Cannot parse DFM: line "), 5) << r.Stdout;
    EXPECT_NE(r.Stdout.find("cut.dfm(3): [File/Error] dfm: Cannot parse DFM: line 3: unexpected "
                            "end of file (missing \"end\")"),
              std::string::npos);
    EXPECT_NE(r.Stdout.find("string.dfm(2): [File/Error] dfm: Cannot parse DFM: line 2: "
                            "unterminated string"),
              std::string::npos);
    EXPECT_NE(r.Stdout.find("Files: 6 (5 DFM, 1 source, 0 ignored)"), std::string::npos);
}

} // namespace
