/*
 * Tests TCheckRunner, which checks a list of files on a given number of threads and hands its
 * results over through events. A test writes files into a temporary folder, sets up FConfig,
 * builds a runner from it and calls RunAll, which gathers the events into one TRunResult to
 * compare. After a change to FConfig the tests build a new runner instead of reusing the old one.
 * Several tests repeat a run with different thread counts, because findings, their order and the
 * totals must not depend on scheduling.
 */
#include "project/Runner.h"
#include "TestUtil.h"
#include "core/FileUtil.h"
#include "project/FormIndex.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct TRunResult {
    TRunTotals Totals;
    std::vector<TFinding> Findings;
    // The index of each reported file in the order the reports arrived, which shows both skipped
    // and reordered reports.
    std::vector<int> Reported;
};

// Runs the checks and keeps every finding, the run's own first, in the order handed over.
TRunResult RunAll(TCheckRunner& runner, const std::vector<std::string>& files, int jobs = 1,
                  const std::function<void(int index)>& afterFile = nullptr,
                  const std::atomic<bool>* cancel = nullptr) {
    TRunResult result;
    // Copies the findings out, as the lists belong to the runner's events. There is no lock here,
    // so RunAll relies on the events arriving one at a time even when several threads check files.
    auto keep = [&](TFindingList& findings) {
        for (int i = 0; i < findings.Count(); ++i)
            result.Findings.push_back(findings.Items(i));
    };
    TRunEvents events;
    events.OnRunFindings = keep;
    events.OnFile = [&](const std::string&, TFileReport& report) {
        keep(report.Findings);
        result.Reported.push_back(report.Index);
        // Called after the report is stored, so a test that cancels from here still keeps the
        // findings of that file.
        if (afterFile)
            afterFile(report.Index);
    };
    result.Totals = runner.Run(files, jobs, events, cancel);
    return result;
}

// Two edits share TabOrder 1, so each readable copy of this form gives at least one finding.
const char* const DuplicateForm = "object F: TForm\nobject A: TEdit\nTabOrder = 1\nend\n"
                                  "object B: TEdit\nTabOrder = 1\nend\nend\n";

class RunnerTest : public ::testing::Test {
protected:
    // Leaves the tab order check as the one under test. Spelling would need dictionaries, and the
    // keyboard check is switched on again by the test that needs it.
    RunnerTest() {
        FConfig.DoSpelling = false;
        FConfig.DoKeys = false;
    }

    std::string Write(const std::string& name, const std::string& content) {
        WriteTestFile(FDir / name, content);
        return FDir / name;
    }

    TTempDir FDir;
    TCheckConfig FConfig;
};

TEST_F(RunnerTest, EmptyListGivesOnlyTheCountLine) {
    TCheckRunner runner(FConfig);
    const TRunResult r = RunAll(runner, {});
    EXPECT_EQ(r.Totals.LogLines(),
              (std::vector<std::string>{"Files: 0 (0 DFM, 0 source, 0 ignored)"}));
    EXPECT_TRUE(r.Findings.empty());
}

// b.res counts as a source beside d.h, and "OLD/" matches the folder old/ despite the case. The
// ignored file still gets its report, so index 2 is in the list.
TEST_F(RunnerTest, CountsFormsSourcesAndIgnoredFilesAndReportsEachInOrder) {
    const std::vector<std::string> files{Write("a.DFM", "object F: TForm\nend\n"),
                                         Write("b.res", "x"), Write("old/c.cpp", "x"),
                                         Write("d.h", "x")};
    FConfig.IgnoredPaths = {FDir / "OLD/"};
    TCheckRunner runner(FConfig);
    const TRunResult r = RunAll(runner, files);
    EXPECT_EQ(r.Totals.LogLines(),
              (std::vector<std::string>{"Files: 4 (1 DFM, 2 source, 1 ignored)"}));
    EXPECT_EQ(r.Reported, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RunnerTest, CancelKeepsWhatWasFoundWithAnyNumberOfThreads) {
    std::vector<std::string> files;
    for (const char* name : {"a.dfm", "b.dfm", "c.dfm", "d.dfm", "e.dfm", "f.dfm"})
        files.push_back(Write(name, DuplicateForm));
    for (int jobs : {1, 2, 4}) {
        TCheckRunner runner(FConfig);
        // A fresh flag for each thread count, since it stays true once the run has been cancelled.
        std::atomic<bool> cancel = false;
        const TRunResult r = RunAll(
            runner, files, jobs, [&](int index) { cancel = index == 1; }, &cancel);
        EXPECT_EQ(r.Reported, (std::vector<int>{0, 1})) << jobs;
        EXPECT_EQ(r.Totals.LogLines(),
                  (std::vector<std::string>{"Files: 6 (2 DFM, 0 source, 0 ignored)", "Cancelled"}))
            << jobs;
        ASSERT_FALSE(r.Findings.empty()) << jobs;
        EXPECT_EQ(r.Findings.back().FileName, FDir / "b.dfm");
    }
}

TEST_F(RunnerTest, FileProblemsBecomeFindingsAndTheRunGoesOn) {
    fs::create_directory(FDir / "folder.dfm");
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end.
    const std::vector<std::string> files{Write("bin.dfm", std::string("TPF0\x00\x01", 6)),
                                         Write("bad.dfm", "object F: TForm\n  Left = \n"),
                                         FDir / "folder.dfm", FDir / "vanished.dfm",
                                         Write("good.dfm", "object F: TForm\nend\n")};
    TCheckRunner runner(FConfig);
    const TRunResult r = RunAll(runner, files);
    ASSERT_EQ(r.Findings.size(), 4u);
    const TFinding& binary = r.Findings[0];
    EXPECT_EQ(binary.Severity, fsInfo);
    EXPECT_EQ(binary.Context, "dfm");
    EXPECT_EQ(binary.Message, "Binary DFM skipped (save as text to check it)");
    const TFinding& parse = r.Findings[1];
    EXPECT_EQ(parse.Severity, fsError);
    EXPECT_EQ(parse.Line, 3);
    EXPECT_EQ(parse.Message, "Cannot parse DFM: line 3: unexpected end of file in property value");
    // Items 2 and 3 are the folder named like a form and the file that was never written. Neither
    // has a text to point into, so the line is 0. Just the start of the message is compared, as
    // the rest gives the cause.
    for (int i : {2, 3}) {
        const TFinding& f = r.Findings[static_cast<size_t>(i)];
        EXPECT_EQ(f.Context, "file");
        EXPECT_EQ(f.Line, 0);
        EXPECT_EQ(f.Message.rfind("Cannot check file: ", 0), 0u) << f.Message;
    }
    EXPECT_EQ(r.Totals.LogLines()[0], "Files: 5 (5 DFM, 0 source, 0 ignored)");
}

// The values 0 and 2 leave out 1, which is a finding just while CheckGaps is on.
TEST_F(RunnerTest, TabOrderOptionsComeFromTheConfiguration) {
    const std::string form = Write("f.dfm", "object F: TForm\n"
                                            "object A: TEdit\nTabOrder = 0\nend\n"
                                            "object B: TEdit\nTabOrder = 2\nend\nend\n");
    TCheckRunner withGaps(FConfig);
    EXPECT_EQ(RunAll(withGaps, {form}).Findings.size(), 1u);
    FConfig.TabOrder.CheckGaps = false;
    TCheckRunner withoutGaps(FConfig);
    EXPECT_TRUE(RunAll(withoutGaps, {form}).Findings.empty());
}

// The byte C6 is a letter in cp1250 and is C4 86 in UTF-8. The object name in the message shows
// that the form was decoded before it was parsed.
TEST_F(RunnerTest, FormsAreDecodedWithTheConfiguredCodepage) {
    const std::string form = Write("f.dfm", "object F: TForm\nobject A: TEdit\nTabOrder = 1\nend\n"
                                            "object \xC6: TEdit\nTabOrder = 1\nend\nend\n");
    FConfig.FallbackCodepage = "cp1250";
    TCheckRunner runner(FConfig);
    const TRunResult r = RunAll(runner, {form});
    ASSERT_FALSE(r.Findings.empty());
    EXPECT_EQ(r.Findings[0].Message, "Duplicate TabOrder 1: A, \xC4\x86");
}

// Many files with findings, some of them broken or ignored: the same findings in the same order
// whatever the number of threads.
TEST_F(RunnerTest, ParallelRunsReportExactlyWhatASerialRunReports) {
    std::vector<std::string> files;
    for (int i = 0; i < 120; ++i) {
        const std::string name = "f" + std::to_string(i);
        // Of 120 files, 12 cannot be parsed (3, 13, ...), 12 lie in the ignored folder (7, 17,
        // ...) and 96 have a duplicate.
        if (i % 10 == 3)
            files.push_back(Write(name + ".dfm", "object F: TForm\n  Left = \n"));
        else if (i % 10 == 7)
            files.push_back(Write("old/" + name + ".dfm", DuplicateForm));
        else
            files.push_back(Write(name + ".dfm", DuplicateForm));
    }
    FConfig.IgnoredPaths = {FDir / "old/"};
    TCheckRunner serialRunner(FConfig);
    const TRunResult serial = RunAll(serialRunner, files, 1);
    // The 96 duplicates and 12 parse errors give at least 108 findings. The guard keeps the
    // comparison below from passing on nearly empty lists.
    ASSERT_GT(serial.Findings.size(), 100u);
    for (int jobs : {2, 3, 8}) {
        TCheckRunner runner(FConfig);
        const TRunResult parallel = RunAll(runner, files, jobs);
        // Must stop the test on a mismatch, because the loop uses the serial index on both lists.
        ASSERT_EQ(parallel.Findings.size(), serial.Findings.size()) << jobs;
        for (size_t i = 0; i < serial.Findings.size(); ++i) {
            EXPECT_EQ(parallel.Findings[i].FileName, serial.Findings[i].FileName) << jobs;
            EXPECT_EQ(parallel.Findings[i].Message, serial.Findings[i].Message) << jobs;
        }
        EXPECT_EQ(parallel.Reported, serial.Reported);
        EXPECT_EQ(parallel.Totals.LogLines(), serial.Totals.LogLines());
    }
}

// An inherited form finds its ancestor among the forms of the run, by the class its unit
// declares; with it, what the form does not store is known and real problems show.
TEST_F(RunnerTest, InheritedFormsAreCheckedWithTheirAncestorFromTheRun) {
    const std::string fixtures = std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/taborder/";
    for (const char* name : {"base_dialog.dfm", "order_dialog.dfm", "order_dialog.h",
                             "address_frame.dfm", "customer.dfm"})
        Write(name, ReadTestFile(fixtures + name));
    const std::string child = FDir / "order_dialog.dfm";
    const std::string customer = FDir / "customer.dfm";
    // Drops the folder from the path, as the temporary folder differs from run to run, and keeps
    // file, line and message.
    auto messages = [](const TRunResult& r) {
        std::vector<std::string> found;
        for (const TFinding& f : r.Findings)
            found.push_back(ExtractFileName(f.FileName) + ":" + std::to_string(f.Line) + " " +
                            f.Message);
        return found;
    };
    const std::vector<std::string> withAncestors{
        "order_dialog.dfm:7 TabOrder differs from visual order: at position 1 expected "
        "\"edCustomer\" but TabOrder gives \"edDate\"",
        "order_dialog.dfm:16 TabOrder differs from visual order: at position 0 expected "
        "\"btnOk\" but TabOrder gives \"btnCancel\"",
        "customer.dfm:21 TabOrder differs from visual order: at position 0 expected "
        "\"edStreet\" but TabOrder gives \"edCity\""};
    // With three threads a form may be taken up before its ancestor has been checked; the result
    // must be the same.
    for (int jobs : {1, 3}) {
        TCheckRunner runner(FConfig);
        EXPECT_EQ(messages(RunAll(runner,
                                  {FDir / "base_dialog.dfm", child, FDir / "order_dialog.h",
                                   FDir / "address_frame.dfm", customer},
                                  jobs)),
                  withAncestors)
            << jobs;
    }
    // Checked alone, neither knows its ancestor: no verdict.
    TCheckRunner alone(FConfig);
    // The ancestors still lie in the same folder, so this shows that they are looked up among the
    // files of the run and not on disk.
    EXPECT_TRUE(RunAll(alone, {child, customer}).Findings.empty());
    // An ignored ancestor is not read either.
    FConfig.IgnoredPaths = {FDir / "base_dialog.dfm"};
    TCheckRunner ignoring(FConfig);
    EXPECT_TRUE(RunAll(ignoring, {FDir / "base_dialog.dfm", child}).Findings.empty());
}

TEST_F(RunnerTest, ABinaryAncestorLeavesTheFormWithoutVerdict) {
    const std::string fixtures = std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/taborder/";
    const std::string child =
        Write("order_dialog.dfm", ReadTestFile(fixtures + "order_dialog.dfm"));
    Write("order_dialog.h", ReadTestFile(fixtures + "order_dialog.h"));
    const std::string binary =
        Write("base_dialog.dfm", std::string("TPF0\x0ETfrmBaseDialog\x0D", 20) + "frmBaseDialog" +
                                     std::string("\x00\x00", 2));
    TCheckRunner runner(FConfig);
    const TRunResult r = RunAll(runner, {binary, child}, 2);
    // The one finding is the notice about the ancestor itself; the child gets none, since its
    // inherited part is unknown.
    ASSERT_EQ(r.Findings.size(), 1u);
    EXPECT_EQ(r.Findings[0].Message, "Binary DFM skipped (save as text to check it)");
}

// The keyboard check judges an inherited form with its ancestor from the run and leaves the
// ancestor's findings to it; a form it cannot read gets the file finding alone.
TEST_F(RunnerTest, TheKeyboardCheckJudgesFormsWithTheirAncestorsAndSkipsUnreadableOnes) {
    const std::string fixtures = std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/keys/";
    std::vector<std::string> files;
    for (const char* name : {"base_dialog.dfm", "order_dialog.dfm", "order_dialog.h"})
        files.push_back(Write(name, ReadTestFile(fixtures + name)));
    // Go and Get both claim the key G, which would be a clash in a readable form. The closing end
    // of F is left out, so broken.dfm fails to parse, and binary.dfm has the same text behind a
    // binary signature. Each must give its file finding and no clash.
    const std::string clash = "object F: TForm\nobject A: TButton\nCaption = '&Go'\nend\n"
                              "object B: TButton\nCaption = '&Get'\nend\n";
    files.push_back(Write("broken.dfm", clash));
    files.push_back(Write("binary.dfm", std::string("TPF0\x00\x01", 6) + clash));
    FConfig.DoTabOrder = false;
    FConfig.DoKeys = true;
    TCheckRunner runner(FConfig);
    std::vector<std::string> found;
    // Looping over a member of the returned result is fine: the range binds to it and keeps the
    // whole temporary alive until the loop ends.
    for (const TFinding& f : RunAll(runner, files, 2).Findings)
        found.push_back(ExtractFileName(f.FileName) + " " + std::string(RuleCode(f.Rule)));
    EXPECT_EQ(found, (std::vector<std::string>{"base_dialog.dfm QM4001", "base_dialog.dfm QM4002",
                                               "order_dialog.dfm QM4004", "broken.dfm QM3002",
                                               "binary.dfm QM3001"}));
}

} // namespace
