#include "TestUtil.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Runs a copy of the real executable in a folder of its own, so each test controls the
// settings file beside it.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FExe = InstallQuillmarkCopy(FDir.Path());
        fs::copy(fs::path(QM_SOURCE_DIR) / "examples/Sample", FDir / "Sample",
                 fs::copy_options::recursive);
    }
    TProcessResult Check(std::vector<std::string> args) {
        args.insert(args.begin(), "--check");
        return RunProcess(FExe, args, FDir.Path());
    }
    std::string Sample(const std::string& name) const { return FDir / ("Sample/" + name); }

    TTempDir FDir;
    std::string FExe;
};

TEST_F(CommandLineTest, WithoutAPathOnlyTheUsageLineIsPrinted) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        const TProcessResult r = Check(args);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Stdout,
                  "Usage: Quillmark --check <project file or folder> [--tab | --spell] [-j N]\n");
        EXPECT_EQ(r.Stderr, "");
    }
}

TEST_F(CommandLineTest, AMissingPathCannotBeChecked) {
    const TProcessResult r = Check({"no/such/project.cbproj"});
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr, "quillmark: No such file or folder: no/such/project.cbproj\n");
}

TEST_F(CommandLineTest, AProjectFileWithoutEntriesFails) {
    WriteTestFile(FDir / "Renamed.bpr", "MZ\x90\x00\x03 not a project");
    const TProcessResult r = Check({"Renamed.bpr"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, FDir / "Renamed.bpr" +
                            "(0): [File/Error] project: No project entries found in Renamed.bpr\n"
                            "Files: 0 (0 DFM, 0 source, 0 ignored); findings: 0 TabOrder, 0 "
                            "spelling, 1 file\n");
}

TEST_F(CommandLineTest, AGroupNamesHowManyProjectsItRead) {
    WriteTestFile(FDir / "All.bpg", "VERSION = BWS.01\nPROJECTS = Sample.exe Gone.exe\n"
                                    "Sample.exe: Sample\\Sample.cbproj\nGone.exe: Gone.bpr\n");
    const TProcessResult r = Check({"All.bpg", "--tab", "--spell"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, FDir / "All.bpg" +
                            "(0): [File/Warning] project: Project listed in group not found: "
                            "Gone.bpr\n"
                            "Files: 10 (3 DFM, 7 source, 0 ignored); projects read: 1; findings: 0 "
                            "TabOrder, 0 spelling, 1 file\n");
}

TEST_F(CommandLineTest, BothSwitchesCollectAndCountButCheckNothing) {
    const TProcessResult r = Check({"Sample/Sample.cbproj", "--spell", "--other", "--tab"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Stdout,
              "Files: 10 (3 DFM, 7 source, 0 ignored); findings: 0 TabOrder, 0 spelling, 0 file\n");
}

TEST_F(CommandLineTest, TabOrderFindingsOfTheSampleProject) {
    const TProcessResult r = Check({"Sample/Sample.cbproj", "--tab"});
    EXPECT_EQ(r.ExitCode, 1);
    const std::string main = Sample("Main.dfm");
    const std::string options = Sample("Forms/Options.dfm");
    EXPECT_EQ(
        r.Stdout,
        main +
            "(30): [TabOrder/Warning] frmMain: TfrmMain: Duplicate TabOrder 1: btnSave, "
            "btnClose\n" +
            main +
            "(24): [TabOrder/Warning] frmMain: TfrmMain: TabOrder differs from visual order: "
            "at position 1 expected \"edCity\" but TabOrder gives \"btnSave\"\n" +
            options +
            "(1): [TabOrder/Info] frmOptions: TfrmOptions: TabOrder values are not "
            "contiguous (0..4 for 4 controls)\n" +
            options +
            "(15): [TabOrder/Warning] grpDisplay: TGroupBox: TabOrder differs from "
            "visual order: at position 0 expected \"chbShowToolbar\" but TabOrder "
            "gives \"chbShowStatus\"\n" +
            Sample("About.dfm") +
            "(0): [File/Info] dfm: Binary DFM skipped (save as text to check it)\n"
            "Files: 10 (3 DFM, 7 source, 0 ignored); findings: 4 TabOrder, 0 spelling, 1 file\n");
}

TEST_F(CommandLineTest, SettingsBesideTheExecutableAreHonoured) {
    WriteTestFile(FDir / "quillmark.cfg", "{\"general\": {\"ignoredPaths\": [\"" +
                                              Sample("FORMS/") + "\", \"" + Sample("About.dfm") +
                                              "\"]},"
                                              " \"tabOrder\": {\"checkVisualOrder\": false}}");
    const std::string before = ReadTestFile(FDir / "quillmark.cfg");
    const TProcessResult r = Check({Sample("Sample.cbproj"), "--tab"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, Sample("Main.dfm") +
                            "(30): [TabOrder/Warning] frmMain: TfrmMain: Duplicate "
                            "TabOrder 1: btnSave, btnClose\n"
                            "Files: 10 (1 DFM, 5 source, 4 ignored); findings: 1 TabOrder, "
                            "0 spelling, 0 file\n");
    EXPECT_EQ(ReadTestFile(FDir / "quillmark.cfg"), before);
}

TEST_F(CommandLineTest, MissingProjectEntriesArePrintedFirstAndCounted) {
    WriteTestFile(Sample("Broken.cbproj"), "<a Include=\"Main.cpp\"/><a Include=\"Gone.cpp\"/>");
    const TProcessResult r = Check({Sample("Broken.cbproj"), "--tab"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout.rfind(Sample("Broken.cbproj") +
                                 "(0): [File/Warning] project: File listed in project not found: "
                                 "Gone.cpp\n",
                             0),
              0u);
    EXPECT_NE(r.Stdout.find("findings: 2 TabOrder, 0 spelling, 1 file\n"), std::string::npos);
}

TEST_F(CommandLineTest, HomeAndDotSegmentsAreExpanded) {
    const std::string main = Sample("Main.dfm");
    const TProcessResult relative = Check({"./Sample/../Sample/Main.dfm", "--tab"});
    EXPECT_NE(relative.Stdout.find(main + "(30):"), std::string::npos) << relative.Stdout;
    setenv("HOME", FDir.Path().c_str(), 1);
    const TProcessResult home = Check({"~/Sample/Main.dfm", "--tab"});
    EXPECT_EQ(home.Stdout, relative.Stdout);
}

TEST_F(CommandLineTest, AnUnreadableProjectFileEndsWithStatusThree) {
    ASSERT_EQ(::mkfifo((FDir / "P.cbproj").c_str(), 0644), 0);
    const TProcessResult r = Check({"P.cbproj"});
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr.rfind("quillmark: ", 0), 0u) << r.Stderr;
}

TEST_F(CommandLineTest, NamesFromCheckedTreesCannotTakeOverTheOutput) {
    // Retitles the terminal, then forges a line of its own.
    const std::string name = "Unit\x1b]0;owned\x07\n::error::forged.dfm";
    WriteTestFile(FDir / ("hostile/" + name), "object Form1: TForm1\n  Caption = 'Teh'\nend\n");
    const TProcessResult r = Check({FDir / "hostile", "--spell"});
    EXPECT_EQ(std::count(r.Stdout.begin(), r.Stdout.end(), '\n'), 2) << r.Stdout;
    EXPECT_EQ(r.Stdout.find('\x1b'), std::string::npos);
    EXPECT_NE(r.Stdout.find("Unit\\x1b]0;owned\\x07\\x0a::error::forged.dfm(2): [Spelling"),
              std::string::npos)
        << r.Stdout;
}

} // namespace
