/*
 * Runs the built program as a child process and compares its exit status, standard output and
 * standard error with exact text. Each test gets its own folder with a copy of the executable and
 * of the sample project; Check starts the program there with --check in front, so relative
 * arguments and the files that a test writes belong to that folder. The statuses checked are 0 for
 * no findings left to report, 1 for findings, 2 for unusable arguments and 3 for a run that could
 * not be done. Tests that need a shell, a changed environment or no --check call RunProcess
 * directly.
 */
#include "TestUtil.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Whether this program, and the executable built with it, run under a sanitizer (GCC and Clang
// tell it differently).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
// This stands in a branch of its own because a compiler without __has_feature could not parse the
// call, even behind a defined() in the same condition.
constexpr bool Sanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool Sanitized = false;
#endif

// Runs a copy of the real executable in a folder of its own, so each test controls the
// settings file beside it.
class CommandLineTest : public ::testing::Test {
protected:
    // The sample is copied, not used in place, because tests add project files to it. The source
    // tree stays as it was and the tests do not see each other's changes.
    void SetUp() override {
        FExe = InstallQuillmarkCopy(FDir.Path());
        fs::copy(fs::path(QM_SOURCE_DIR) / "examples/Sample", FDir / "Sample",
                 fs::copy_options::recursive);
    }
    // With no arguments the program still gets --check, so an empty list tests a check without a
    // path, not a plain start of the program.
    TProcessResult Check(std::vector<std::string> args) {
        args.insert(args.begin(), "--check");
        return RunProcess(FExe, args, FDir.Path());
    }
    // Gives the full path, since findings print full paths even when the argument was relative.
    std::string Sample(const std::string& name) const { return FDir / ("Sample/" + name); }
    // Two sources whose comments hold a misspelling three times and a project word twice.
    std::string WordsProject() const {
        const std::string folder = FDir / "words";
        WriteTestFile(folder + "/a.cpp", "// Recieve the packet\n// recieve it into the rinex\n");
        WriteTestFile(folder + "/b.cpp",
                      "// the rinex holds what we receive\n// we recieve it twice\n");
        return folder;
    }

    TTempDir FDir;
    std::string FExe;
};

TEST_F(CommandLineTest, WithoutAPathOnlyTheUsageLineIsPrinted) {
    // An empty path counts as no path. It must not be expanded into the working folder and
    // checked.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        const TProcessResult r = Check(args);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Stdout,
                  "Usage: Quillmark --check <project file or folder> [--tab] [--spell] [--keys] "
                  "[-j N]\n");
        EXPECT_EQ(r.Stderr, "");
    }
}

TEST_F(CommandLineTest, AMissingPathCannotBeChecked) {
    const TProcessResult r = Check({"no/such/project.cbproj"});
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Stdout, "");
    // The path is printed as it was typed, not in the expanded form that findings use.
    EXPECT_EQ(r.Stderr, "quillmark: No such file or folder: no/such/project.cbproj\n");
}

TEST_F(CommandLineTest, AProjectFileWithoutEntriesFails) {
    WriteTestFile(FDir / "Renamed.bpr", "MZ\x90\x00\x03 not a project");
    // The file exists and could be read, so this is a finding with status 1, unlike the missing
    // path above, which ends with 3. Its line is 0 because the problem belongs to the whole file.
    const TProcessResult r = Check({"Renamed.bpr"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, FDir / "Renamed.bpr" +
                            "(0): [File/Error] project: No project entries found in Renamed.bpr\n"
                            "Files: 0 (0 DFM, 0 source, 0 ignored); findings: 0 TabOrder, 0 "
                            "spelling, 0 keys, 1 file\n");
}

TEST_F(CommandLineTest, AGroupNamesHowManyProjectsItRead) {
    // The group names one project that exists, with a backslash in its path that must work here
    // too, and one that does not. So one project is read, and the 2 file findings are the missing
    // project and the skipped binary form.
    WriteTestFile(FDir / "All.bpg", "VERSION = BWS.01\nPROJECTS = Sample.exe Gone.exe\n"
                                    "Sample.exe: Sample\\Sample.cbproj\nGone.exe: Gone.bpr\n");
    const TProcessResult r = Check({"All.bpg", "--keys"});
    EXPECT_EQ(r.ExitCode, 1);
    const std::string main = Sample("Main.dfm");
    EXPECT_EQ(r.Stdout, FDir / "All.bpg" +
                            "(0): [File/Warning] project: Project listed in group not found: "
                            "Gone.bpr\n" +
                            main +
                            "(7): [Keys/Warning] lblName: TLabel: Access key N of lblName leads "
                            "nowhere: no FocusControl\n" +
                            main +
                            "(19): [Keys/Warning] lblCity: TLabel: Access key C of lblCity leads "
                            "nowhere: no FocusControl\n" +
                            Sample("About.dfm") +
                            "(0): [File/Info] dfm: Binary DFM skipped (save as text to check it)\n"
                            "Files: 10 (3 DFM, 7 source, 0 ignored); projects read: 1; findings: 0 "
                            "TabOrder, 0 spelling, 2 keys, 2 file\n");
}

TEST_F(CommandLineTest, SwitchesPickTheChecksThatRunAndNoneRunsAll) {
    // The unknown switch stands between two known ones to show that parsing goes on after it. The
    // 0 spelling in the summary shows that naming some checks turns the others off.
    const TProcessResult picked = Check({"Sample/Sample.cbproj", "--keys", "--other", "--tab"});
    EXPECT_EQ(picked.ExitCode, 1);
    EXPECT_EQ(picked.Stderr, "quillmark: unknown argument ignored: --other\n");
    EXPECT_NE(picked.Stdout.find("findings: 4 TabOrder, 0 spelling, 2 keys, 1 file\n"),
              std::string::npos)
        << picked.Stdout;
    const TProcessResult all = Check({"Sample/Sample.cbproj"});
    EXPECT_NE(all.Stdout.find("[Keys/Warning]"), std::string::npos);
    EXPECT_NE(all.Stdout.find("[TabOrder/Warning]"), std::string::npos);
    EXPECT_NE(all.Stdout.find("[Spelling/Warning]"), std::string::npos) << all.Stdout;
}

TEST_F(CommandLineTest, TabOrderFindingsOfTheSampleProject) {
    const TProcessResult r = Check({"Sample/Sample.cbproj", "--tab"});
    EXPECT_EQ(r.ExitCode, 1);
    const std::string main = Sample("Main.dfm");
    const std::string options = Sample("Forms/Options.dfm");
    EXPECT_EQ(r.Stdout,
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
                  "Files: 10 (3 DFM, 7 source, 0 ignored); findings: 4 TabOrder, 0 spelling, 0 "
                  "keys, 1 file\n");
}

TEST_F(CommandLineTest, SettingsBesideTheExecutableAreHonoured) {
    // FORMS/ differs in case from the folder Forms and must still match it. The two ignored paths
    // take 2 of the 3 forms and 2 of the 7 sources, which gives the 1 DFM, 5 source and 4 ignored
    // below. Of the findings in Main.dfm the duplicate stays and the visual order goes.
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
                            "0 spelling, 0 keys, 0 file\n");
    // A check only reads the settings; saving them again, even with equal values, could change the
    // user's file.
    EXPECT_EQ(ReadTestFile(FDir / "quillmark.cfg"), before);
}

TEST_F(CommandLineTest, WordsListsEachUnknownWordOnceMostFrequentFirst) {
    const std::string project = WordsProject();
    // Recieve and recieve are counted together as 3, shown in the form and at the place where the
    // word first occurs. The list has 2 lines while the summary counts all 3 + 2 = 5 findings. The
    // summary goes to standard error, so standard output holds nothing but the list.
    const TProcessResult r = Check({"words", "--words"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, "3 Recieve -> Receive " + project + "/a.cpp(1)\n2 rinex " + project + "/a.cpp(2)\n");
    EXPECT_EQ(r.Stderr, "Project vocabulary: 0 words\n"
                        "Files: 2 (0 DFM, 2 source, 0 ignored); findings: 0 TabOrder, 5 spelling, "
                        "0 keys, 0 file\n");
    // The baseline leaves out what it recorded, as it does for findings.
    EXPECT_EQ(Check({"words", "--spell", "--write-baseline", "base.json"}).ExitCode, 1);
    WriteTestFile(project + "/c.cpp", "// a wordz more\n");
    // A baseline recorded by a --spell run also serves a --words run. It takes all five earlier
    // findings, so what remains is the word in the file added since.
    const TProcessResult later = Check({"words", "--words", "--baseline", "base.json"});
    EXPECT_EQ(later.Stdout, "1 wordz " + project + "/c.cpp(1)\n");
}

TEST_F(CommandLineTest, ProjectSettingsAreReadNeverWrittenAndNamed) {
    const std::string project = WordsProject();
    const std::string settings = project + "/.quillmark.json";
    // The file mixes a setting that a project may make with one it may not: a checked tree must
    // not choose a program that the user's machine starts. The refused setting gives a warning,
    // and the word list beside it still counts.
    WriteTestFile(settings, "{\"spelling\": {\"words\": [\"rinex\"]},\n"
                            " \"general\": {\"editorCommand\": \"sh -c x\"}}");
    WriteTestFile(project + "/.quillmark-words.txt", "packet\n");
    const std::string before = ReadTestFile(settings);
    // The argument is a single source, yet the settings in its folder apply. rinex is accepted
    // through them, which leaves the two misspellings of a.cpp; b.cpp is not read.
    const TProcessResult r = Check({project + "/a.cpp", "--spell"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout, settings +
                            "(0): [File/Warning] project settings: general.editorCommand is not "
                            "taken from a project settings file: it names a program to start\n" +
                            project +
                            "/a.cpp(1): [Spelling/Warning] comment: Unknown word "
                            "\"Recieve\"\n" +
                            project +
                            "/a.cpp(2): [Spelling/Warning] comment: Unknown word "
                            "\"recieve\"\n"
                            "Project settings: " +
                            settings + "\nProject settings: " + project +
                            "/.quillmark-words.txt\n"
                            "Project vocabulary: 0 words\n"
                            "Files: 1 (0 DFM, 1 source, 0 ignored); findings: 0 TabOrder, 2 "
                            "spelling, 0 keys, 1 file\n");
    EXPECT_EQ(ReadTestFile(settings), before);

    // A file that cannot be parsed is reported, and the run goes on with the user's settings.
    WriteTestFile(settings, "{\"spelling\": {\"words\": [\"rinex\",]}}");
    // The comma after the last word makes the JSON invalid, so rinex is unknown again. With
    // --words the file finding goes to standard error, which keeps the list on standard output
    // free of other lines.
    const TProcessResult broken = Check({project, "--words"});
    EXPECT_EQ(broken.ExitCode, 1);
    EXPECT_EQ(broken.Stdout,
              "3 Recieve -> Receive " + project + "/a.cpp(1)\n2 rinex " + project + "/a.cpp(2)\n");
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // that the text begins with this prefix. The tests below use it wherever the rest of the text
    // may vary.
    EXPECT_EQ(broken.Stderr.rfind(settings + "(0): [File/Error] project settings: Project settings "
                                             "not used: parse error at line 1",
                                  0),
              0u)
        << broken.Stderr;
}

TEST_F(CommandLineTest, MissingProjectEntriesArePrintedFirstAndCounted) {
    // Gone.cpp does not exist. Main.cpp does, and the 2 tab order findings expected below are
    // those of Main.dfm, so a form is read along with its listed source.
    WriteTestFile(Sample("Broken.cbproj"), "<a Include=\"Main.cpp\"/><a Include=\"Gone.cpp\"/>");
    const TProcessResult r = Check({Sample("Broken.cbproj"), "--tab"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout.rfind(Sample("Broken.cbproj") +
                                 "(0): [File/Warning] project: File listed in project not found: "
                                 "Gone.cpp\n",
                             0),
              0u);
    EXPECT_NE(r.Stdout.find("findings: 2 TabOrder, 0 spelling, 0 keys, 1 file\n"),
              std::string::npos);
}

TEST_F(CommandLineTest, HomeAndDotSegmentsAreExpanded) {
    const std::string main = Sample("Main.dfm");
    // The detour through .. must vanish from the printed path, or one file could appear under
    // several names.
    const TProcessResult relative = Check({"./Sample/../Sample/Main.dfm", "--tab"});
    EXPECT_NE(relative.Stdout.find(main + "(30):"), std::string::npos) << relative.Stdout;
    // The child process gets its environment from this one, so ~ now stands for the test folder.
    // Equal output then shows that both spellings end in the same full path.
    setenv("HOME", FDir.Path().c_str(), 1);
    const TProcessResult home = Check({"~/Sample/Main.dfm", "--tab"});
    EXPECT_EQ(home.Stdout, relative.Stdout);
}

TEST_F(CommandLineTest, AnUnreadableProjectFileEndsWithStatusThree) {
    // A FIFO without a writer would block a plain open for reading. The program has to notice what
    // the path is before it opens it, or this test would not end.
    ASSERT_EQ(::mkfifo((FDir / "P.cbproj").c_str(), 0644), 0);
    const TProcessResult r = Check({"P.cbproj"});
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr.rfind("quillmark: ", 0), 0u) << r.Stderr;
}

TEST_F(CommandLineTest, NamesFromCheckedTreesCannotTakeOverTheOutput) {
    // Retitles the terminal, then forges a line of its own.
    const std::string name = "Unit\x1b]0;owned\x07\n::error::forged.dfm";
    // POSIX allows any byte but a slash and zero in a file name, so escape, bell and line feed are
    // all possible. The caption holds an unknown word so that the name gets printed in a finding.
    WriteTestFile(FDir / ("hostile/" + name), "object Form1: TForm1\n  Caption = 'Tehx'\nend\n");
    const TProcessResult r = Check({FDir / "hostile", "--spell"});
    // The finding, the size of the project vocabulary and the summary.
    EXPECT_EQ(std::count(r.Stdout.begin(), r.Stdout.end(), '\n'), 3) << r.Stdout;
    EXPECT_EQ(r.Stdout.find('\x1b'), std::string::npos);
    // Control bytes come out as visible text, the line feed as \x0a, so the name stays on one line
    // and the finding can still be matched to its file.
    EXPECT_NE(r.Stdout.find("Unit\\x1b]0;owned\\x07\\x0a::error::forged.dfm(2): [Spelling"),
              std::string::npos)
        << r.Stdout;
}

} // namespace

namespace {

TEST_F(CommandLineTest, HelpAndVersionPrintAndEndWithoutAWindow) {
    // Help wins over a check that could run, and over a check without a path, which would end with
    // status 2 otherwise. RunProcess is used because Check would put --check in front of the first
    // case as well.
    for (const auto& args : {std::vector<std::string>{"--help"},
                             std::vector<std::string>{"--check", "Sample", "--help"},
                             std::vector<std::string>{"--check", "--help"}}) {
        const TProcessResult r = RunProcess(FExe, args, FDir.Path());
        EXPECT_EQ(r.ExitCode, 0);
        for (const char* option :
             {"--tab", "--spell", "--keys", "-j N", "--format", "--min-severity", "--baseline",
              "--write-baseline", "--help", "--version"})
            EXPECT_NE(r.Stdout.find(option), std::string::npos) << option;
    }
    const TProcessResult version = RunProcess(FExe, {"--version"}, FDir.Path());
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Stdout.rfind("quillmark ", 0), 0u) << version.Stdout;
}

TEST_F(CommandLineTest, UnknownArgumentsAreNamedButChangeNothing) {
    // The path may follow a switch. The word after the mistyped option is an unknown argument of
    // its own: it is not taken as the option's value nor as a second path, and the run goes on in
    // the default format.
    const TProcessResult r = Check({"--tab", "Sample/Main.dfm", "--fromat", "json"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "quillmark: unknown argument ignored: --fromat\n"
                        "quillmark: unknown argument ignored: json\n");
    EXPECT_EQ(r.Stdout.rfind(Sample("Main.dfm") + "(30): [TabOrder/Warning]", 0), 0u);
}

TEST_F(CommandLineTest, UnusableOptionValuesAreRefused) {
    // The cases are a format that does not exist, --words together with another check or a format,
    // an option at the end without its value, and an empty value. Each is refused with a line that
    // begins with the option's name, followed by the usage on standard output. Unlike an unknown
    // argument, a known option that cannot be followed stops the run.
    for (const auto& args : {std::vector<std::string>{"Sample", "--format", "xml"},
                             std::vector<std::string>{"Sample", "--words", "--tab"},
                             std::vector<std::string>{"Sample", "--words", "--keys"},
                             std::vector<std::string>{"Sample", "--words", "--format", "gcc"},
                             std::vector<std::string>{"Sample", "--min-severity"},
                             std::vector<std::string>{"Sample", "--baseline", ""}}) {
        const TProcessResult r = Check(args);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Stderr.rfind("quillmark: --", 0), 0u) << r.Stderr;
        EXPECT_EQ(r.Stdout.rfind("Usage: ", 0), 0u);
    }
}

TEST_F(CommandLineTest, MachineFormatsLeaveStandardOutputToTheFindings) {
    // A reader of the JSON must not meet a line that is not JSON, so the summary moves to standard
    // error. The 5 lines are the 4 tab order findings and the 1 file finding, one object per line.
    const TProcessResult r = Check({"Sample/Sample.cbproj", "--tab", "--format", "json"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stderr, "Files: 10 (3 DFM, 7 source, 0 ignored); findings: 4 TabOrder, 0 spelling, "
                        "0 keys, 1 file\n");
    EXPECT_EQ(std::count(r.Stdout.begin(), r.Stdout.end(), '\n'), 5);
    EXPECT_NE(r.Stdout.find("\"code\":\"QM3001\""), std::string::npos) << r.Stdout;

    // The format changes how findings are written, not what is found, so the summary must be the
    // same text.
    const TProcessResult sarif = Check({"Sample/Sample.cbproj", "--tab", "--format", "sarif"});
    EXPECT_EQ(sarif.Stderr, r.Stderr);
    EXPECT_NE(sarif.Stdout.find("\"ruleId\":\"QM1003\""), std::string::npos);

    const std::string label = "lblName: TLabel: Access key N of lblName leads nowhere: no "
                              "FocusControl";
    const TProcessResult msbuild = Check({"Sample/Main.dfm", "--keys", "--format", "msbuild"});
    EXPECT_NE(msbuild.Stdout.find("Main.dfm(7,3): warning QM4002: " + label), std::string::npos)
        << msbuild.Stdout;
    const TProcessResult gcc = Check({"Sample/Main.dfm", "--keys", "--format", "gcc"});
    EXPECT_NE(gcc.Stdout.find("Main.dfm:7:3: warning: " + label + " [QM4002]"), std::string::npos)
        << gcc.Stdout;
}

TEST_F(CommandLineTest, MinimumSeverityDecidesWhatIsPrintedAndCounted) {
    // Two of the sample's findings are of severity Info: the gap in the TabOrder values and the
    // skipped binary form. Without them 4 tab order findings become 3 and the file finding goes.
    const TProcessResult warnings =
        Check({"Sample/Sample.cbproj", "--tab", "--min-severity", "warning"});
    EXPECT_EQ(warnings.ExitCode, 1);
    EXPECT_EQ(warnings.Stdout.find("/Info]"), std::string::npos);
    EXPECT_NE(warnings.Stdout.find("findings: 3 TabOrder, 0 spelling, 0 keys, 0 file\n"),
              std::string::npos);
    const TProcessResult errors =
        Check({"Sample/Sample.cbproj", "--tab", "--min-severity", "error"});
    // Findings below the limit do not count for the exit status either, so a build can choose what
    // makes it fail. The files are still read and counted.
    EXPECT_EQ(errors.ExitCode, 0);
    EXPECT_EQ(errors.Stdout, "Files: 10 (3 DFM, 7 source, 0 ignored); findings: 0 TabOrder, 0 "
                             "spelling, 0 keys, 0 file\n");
}

TEST_F(CommandLineTest, ABaselineLetsOnlyNewFindingsThrough) {
    const std::string unit = FDir / "proj/Unit.cpp";
    // The same two lines end the unit in all three states; what changes is the text in front of
    // them. First that is one misspelling, then the old one and a new one, then none.
    const std::string clean = "// The address is kept.\nint x;\n";
    WriteTestFile(unit, "// The adress is kept.\n" + clean);
    const TProcessResult first = Check({"proj", "--spell", "--write-baseline", "base.json"});
    EXPECT_EQ(first.ExitCode, 1);
    ASSERT_TRUE(fs::exists(FDir / "base.json"));

    WriteTestFile(unit, "// The adress is kept.\n// One more mispelling.\n" + clean);
    const TProcessResult added = Check({"proj", "--spell", "--baseline", "base.json"});
    EXPECT_EQ(added.ExitCode, 1);
    EXPECT_EQ(added.Stdout, unit + "(2): [Spelling/Warning] comment: Unknown word \"mispelling\"\n"
                                   "Project vocabulary: 2 words\n"
                                   "Files: 1 (0 DFM, 1 source, 0 ignored); findings: 0 TabOrder, 1 "
                                   "spelling, 0 keys, 0 file\n"
                                   "Baseline: 1 recorded findings left out, 0 fixed\n");

    WriteTestFile(unit, clean);
    // The recorded misspelling no longer occurs. Its entry stays untaken and is reported as fixed,
    // and an unused entry does not make the run fail.
    const TProcessResult fixed = Check({"proj", "--spell", "--baseline", "base.json"});
    EXPECT_EQ(fixed.ExitCode, 0);
    EXPECT_EQ(fixed.Stdout, "Project vocabulary: 2 words\n"
                            "Files: 1 (0 DFM, 1 source, 0 ignored); findings: 0 TabOrder, 0 "
                            "spelling, 0 keys, 0 file\n"
                            "Baseline: 0 recorded findings left out, 1 fixed\n");
}

// Each missing entry is a finding of its own: one recorded must not hide another.
TEST_F(CommandLineTest, ABaselineOfOneMissingEntryLetsAnotherThrough) {
    WriteTestFile(Sample("Broken.cbproj"), "<a Include=\"Gone.cpp\"/>");
    EXPECT_EQ(Check({Sample("Broken.cbproj"), "--write-baseline", "base.json"}).ExitCode, 1);
    // With its one finding recorded the project passes, although the file is still missing.
    EXPECT_EQ(Check({Sample("Broken.cbproj"), "--baseline", "base.json"}).ExitCode, 0);
    // Gone.cpp is left out as recorded, so the first line printed must be the one about Lost.cpp.
    // The name of the missing file therefore has to be part of what the baseline compares.
    WriteTestFile(Sample("Broken.cbproj"), "<a Include=\"Gone.cpp\"/><a Include=\"Lost.cpp\"/>");
    const TProcessResult r = Check({Sample("Broken.cbproj"), "--baseline", "base.json"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Stdout.rfind(Sample("Broken.cbproj") +
                                 "(0): [File/Warning] project: File listed in project not found: "
                                 "Lost.cpp\n",
                             0),
              0u)
        << r.Stdout;
}

// Writing the baseline must destroy nothing: no file the run reads, no special file.
TEST_F(CommandLineTest, ABaselineIsNeverWrittenOverAnInputOrASpecialFile) {
    // Nobody reads this FIFO, so a run that tried to write to it could hang instead of ending with
    // status 3.
    ASSERT_EQ(::mkfifo((FDir / "fifo").c_str(), 0600), 0);
    WriteTestFile(FExe + ".cfg", "{}");
    const std::string project = ReadTestFile(Sample("Sample.cbproj"));
    // The targets are the project itself, one of its sources, the FIFO, a settings file and a
    // folder. The settings file is written above because a target that did not exist would simply
    // be a new path.
    for (const std::string& target :
         {Sample("Sample.cbproj"), Sample("Main.cpp"), FDir / "fifo", FExe + ".cfg", FDir.Path()}) {
        const TProcessResult r = Check({Sample("Sample.cbproj"), "--write-baseline", target});
        EXPECT_EQ(r.ExitCode, 3) << target;
        // Nothing on standard output means that the target was refused before any finding was
        // printed.
        EXPECT_EQ(r.Stdout, "") << target;
        EXPECT_EQ(r.Stderr.rfind("quillmark: baseline not written to " + target + ": ", 0), 0u)
            << r.Stderr;
    }
    EXPECT_EQ(ReadTestFile(Sample("Sample.cbproj")), project);
    EXPECT_EQ(ReadTestFile(FExe + ".cfg"), "{}");
    struct stat st {};
    // Replacing the FIFO by a regular file would also destroy it, so its type is checked and not
    // just that the path exists.
    ASSERT_EQ(::stat((FDir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A system that allows fewer threads than -j asks for (here: too little address space for
// their stacks) gets a run with fewer, and a line that says so, never an abort.
TEST_F(CommandLineTest, ThreadsTheSystemRefusesAreDoneWithout) {
    if (Sanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit";
    // Several hundred files leave work for many threads. The forms have no controls and so give no
    // findings, which is why the limited run can be expected to end with 0.
    for (int i = 0; i < 300; ++i)
        WriteTestFile(FDir / ("forms/F" + std::to_string(i) + ".dfm"), "object F: TForm\nend\n");
    // exec puts the program in the shell's place, so the exit status read below is the program's
    // own and the limit set by the shell applies to it.
    const std::string check = "exec '" + FExe + "' --check forms --tab -j 1000";
    const TProcessResult one = RunProcess("/bin/sh", {"-c", check + " -j 1"}, FDir.Path());
    // ulimit -v counts in KiB, so this is about 1 GB of address space. With the usual 8 MiB stack
    // a thousand threads would need about 8 GB, so starting them must fail at some point.
    const TProcessResult limited =
        RunProcess("/bin/sh", {"-c", "ulimit -v 1000000 && " + check}, FDir.Path());
    EXPECT_EQ(limited.ExitCode, 0) << limited.Stderr;
    // Apart from the notice in front, the output must be the same: files meant for threads that
    // did not start are checked by the others.
    EXPECT_EQ(limited.Stdout,
              "Fewer threads than asked for: the system refused to start more\n" + one.Stdout);
}

TEST_F(CommandLineTest, ABrokenBaselineEndsTheRunBeforeItStarts) {
    WriteTestFile(FDir / "base.json", "not json");
    // The sample has findings, so an empty standard output shows that the baseline is loaded
    // before anything is checked or printed. Going on without it would report recorded findings as
    // new.
    const TProcessResult r = Check({"Sample", "--baseline", "base.json"});
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Stdout, "");
    EXPECT_EQ(r.Stderr.rfind("quillmark: baseline " + FDir / "base.json" + " cannot be used: ", 0),
              0u)
        << r.Stderr;
}

TEST_F(CommandLineTest, OutputThatCannotBeWrittenEndsWithStatusThree) {
    // Through the shell, which can hand the program a full device or a closed stream.
    for (const std::string redirect : {">/dev/full", ">&-"}) {
        // The argument after the script becomes $0, so the path of the executable needs no quoting
        // of its own inside the command.
        const TProcessResult r = RunProcess(
            "/bin/sh", {"-c", "\"$0\" --check Sample --tab " + redirect, FExe}, FDir.Path());
        EXPECT_EQ(r.ExitCode, 3) << redirect;
        const std::string ending = "quillmark: cannot write output: ";
        EXPECT_EQ(r.Stderr.rfind(ending, 0), 0u) << redirect << ": " << r.Stderr;
        // One failed output gives one message, not one for each line that could not be written.
        EXPECT_EQ(std::count(r.Stderr.begin(), r.Stderr.end(), '\n'), 1) << r.Stderr;
    }
}

} // namespace

namespace {

// A dictionary the program was not shipped with is compiled on first use. Two runs that start
// at once may both compile it: each finishes with the same findings, and the cache ends with one
// sound file that a third run uses as it is.
TEST_F(CommandLineTest, TwoRunsCompilingADictionaryAtOnceAgree) {
    // The suffix rule adds an s to words marked with S, so lantern/S also accepts lanterns. The
    // first line of the word file is the number of words.
    WriteTestFile(FDir / "dict/xx.aff", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    WriteTestFile(FDir / "dict/xx.dic", "4\nthe/S\nlantern/S\nis/S\nlit\n");
    WriteTestFile(FDir / "lamp/.quillmark.json", R"({"spelling": {"languages": "xx"}})");
    WriteTestFile(FDir / "lamp/lamp.cpp", "// the lanterns is lit, the lantrn is not\n");
    const std::string cache = FDir / "cache";
    // env sets the variable for the child alone. The cache starts empty in the test folder, the
    // user's own cache is not touched, and this process does not change its environment while a
    // second thread is using it.
    const std::vector<std::string> args = {"XDG_CACHE_HOME=" + cache, FExe, "--check", "lamp"};
    TProcessResult runs[2];
    // The two threads write different elements of the array, so no lock is needed; the join must
    // come before the first read of runs[1].
    std::thread other([&] { runs[1] = RunProcess("/usr/bin/env", args, FDir.Path()); });
    runs[0] = RunProcess("/usr/bin/env", args, FDir.Path());
    other.join();
    for (const TProcessResult& run : runs) {
        EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
        EXPECT_EQ(run.Stdout, runs[0].Stdout);
    }
    // One run may be late and find the dictionary ready, so it is enough that at least one of them
    // compiled it.
    EXPECT_TRUE(std::any_of(std::begin(runs), std::end(runs), [](const TProcessResult& run) {
        return run.Stderr.find("Compiled dictionary xx into ") != std::string::npos;
    }));
    EXPECT_NE(runs[0].Stdout.find("Unknown word \"lantrn\""), std::string::npos) << runs[0].Stdout;
    // A correct plural must not be reported: this shows that the suffix rule survived the
    // compilation, not just the list of words.
    EXPECT_EQ(runs[0].Stdout.find("lanterns"), std::string::npos) << runs[0].Stdout;
    // The cache folder may hold other files, so those of this dictionary are picked by the start
    // of their names. A second file left by the slower run would make the count 2.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(cache + "/quillmark"))
        if (entry.path().filename().string().starts_with("xx-"))
            kept.push_back(entry.path());
    EXPECT_EQ(kept.size(), 1u);
    // The runs above have ended, so this one meets a finished cache. It must give the same
    // findings without compiling again.
    const TProcessResult third = RunProcess("/usr/bin/env", args, FDir.Path());
    EXPECT_EQ(third.Stdout, runs[0].Stdout);
    EXPECT_EQ(third.Stderr.find("Compiled dictionary xx"), std::string::npos) << third.Stderr;
}

} // namespace
