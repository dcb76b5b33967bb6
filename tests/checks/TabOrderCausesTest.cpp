// One fixture for each cause of the findings a form designer does not agree with: each holds
// the layouts that were reported wrongly and one real problem that must stay reported.
#include "checks/TabOrder.h"

#include "TestUtil.h"
#include "core/TextUtil.h"
#include "dfm/DfmInherit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string FixturePath(const std::string& name) {
    return std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/taborder/" + name;
}

// Ancestors by class name, from fixture files.
class TFixtureAncestors : public TAncestorSource {
public:
    void Add(const std::string& className, const std::string& file) {
        FRoots[className] = ParseDfm(ReadTestFile(FixturePath(file)));
    }
    const TDfmObject* AncestorOf(const TDfmObject& node) override {
        ++Asked;
        // An inherited form names only its own class; the test knows the ancestor's.
        const std::string className(node.Kind == dokInline
                                        ? node.ClassName
                                        : InheritedFrom.at(std::string(node.ClassName)));
        const auto it = FRoots.find(className);
        return it == FRoots.end() ? nullptr : it->second->Children.front().get();
    }
    std::map<std::string, std::string> InheritedFrom;
    int Asked = 0;

private:
    std::map<std::string, TDfmTree> FRoots;
};

struct TSeen {
    int64_t Line;
    TFindingSeverity Severity;
    std::string Context;
    std::string Message;
    bool operator==(const TSeen&) const = default;
};

void PrintTo(const TSeen& s, std::ostream* os) {
    *os << s.Line << " " << SeverityNames[s.Severity] << " [" << s.Context << "] " << s.Message;
}

std::vector<TSeen> Seen(const TFindingList& findings) {
    std::vector<TSeen> seen;
    for (int i = 0; i < findings.Count(); ++i) {
        const TFinding& f = findings.Items(i);
        seen.push_back({f.Line, f.Severity, f.Context, f.Message});
    }
    return seen;
}

TFindingList CheckFixture(const std::string& name, const TTabOrderOptions& options = {},
                          TAncestorSource* ancestors = nullptr) {
    const auto root = ParseDfm(ReadTestFile(FixturePath(name)));
    TFindingList findings;
    CheckTabOrder(*root, name, options, findings, ancestors);
    return findings;
}

std::string Visual(const std::string& expected, const std::string& given, int position) {
    return Format("TabOrder differs from visual order: at position %d expected \"%s\" but "
                  "TabOrder gives \"%s\"",
                  position, expected.c_str(), given.c_str());
}

TTabOrderOptions Mode(TTabOrderMode mode) {
    TTabOrderOptions options;
    options.Mode = mode;
    return options;
}

// 1. Controls that cannot take focus: a tool bar of tool buttons, a group box of labels, a
// scroll box holding an image, a progress bar and a status bar are no stops; a panel takes part
// through its edit, two radio buttons are one stop, a disabled edit stays in.
TEST(TabOrderCauses, ControlsThatTakeNoFocusAreNoStops) {
    for (TTabOrderMode mode : {tomRows, tomLayout}) {
        const TFindingList findings = CheckFixture("focus.dfm", Mode(mode));
        EXPECT_EQ(Seen(findings), (std::vector<TSeen>{{121, fsWarning, "pnlReal: TPanel",
                                                       Visual("edLeft", "edRight", 0)}}))
            << mode;
    }
}

// 2. Layouts read as blocks: a column of buttons beside a taller list, a label above its edit
// that pushes the edit below the first button, two columns of check boxes, From and To columns
// of date over time. Rows (mode 0) keep reading corners in bands, and complain.
TEST(TabOrderCauses, BlocksAreReadAsAPersonReadsThem) {
    const TSeen real{205, fsWarning, "grpReal: TGroupBox", Visual("edCity", "edCountry", 1)};
    EXPECT_EQ(Seen(CheckFixture("layout.dfm")), (std::vector<TSeen>{real}));
    EXPECT_EQ(Seen(CheckFixture("layout.dfm", Mode(tomRows))),
              (std::vector<TSeen>{
                  {67, fsWarning, "grpSearch: TGroupBox", Visual("btnFind", "edText", 0)},
                  {115, fsWarning, "grpOptions: TGroupBox", Visual("chkD", "chkB", 1)},
                  {168, fsWarning, "grpPeriod: TGroupBox", Visual("dtToDate", "dtFromTime", 1)},
                  real,
              }));
}

// Rows that run on under a column beside them, read across a strip of a few pixels; sliders
// whose boxes below overlap them by a pixel, still a row of their own; a grid of check boxes
// a few pixels apart, every row crossing the strip, still read by columns.
TEST(TabOrderCauses, RowsAreReadAcrossNarrowStripsAndTinyOverlaps) {
    EXPECT_EQ(Seen(CheckFixture("rows.dfm")),
              (std::vector<TSeen>{
                  {193, fsWarning, "grpReal: TGroupBox", Visual("edRLeft", "edRRight", 3)}}));
}

// 3. Inherited forms: without the ancestor no verdict; with it, positions and TabOrder values
// the form does not store come from the ancestor, and the real problems show.
TEST(TabOrderCauses, InheritedFormsTakeWhatTheyDoNotStoreFromTheirAncestor) {
    EXPECT_TRUE(Seen(CheckFixture("order_dialog.dfm")).empty());

    TFixtureAncestors ancestors;
    ancestors.Add("TfrmBaseDialog", "base_dialog.dfm");
    ancestors.InheritedFrom["TfrmOrderDialog"] = "TfrmBaseDialog";
    const TFindingList findings = CheckFixture("order_dialog.dfm", {}, &ancestors);
    EXPECT_EQ(Seen(findings),
              (std::vector<TSeen>{
                  {7, fsWarning, "pnlClient: TPanel", Visual("edCustomer", "edDate", 1)},
                  {16, fsWarning, "pnlButtons: TPanel", Visual("btnOk", "btnCancel", 0)},
              }));
    EXPECT_EQ(findings.Items(0).Details, "Current order:\n"
                                         "  0  edNumber (Left=96, Top=16)\n"
                                         "  1  edDate (Left=96, Top=100)\n"
                                         "  2  edCustomer (Left=96, Top=72)\n"
                                         "Suggested order:\n"
                                         "  0  edNumber (TabOrder 0, unchanged)\n"
                                         "  1  edCustomer (TabOrder 2 -> 1)\n"
                                         "  2  edDate (TabOrder 1 -> 2)\n");

    // An ancestor that is not known leaves the form without verdict, as without any.
    TFixtureAncestors unknown;
    unknown.InheritedFrom["TfrmOrderDialog"] = "TfrmElsewhere";
    EXPECT_TRUE(Seen(CheckFixture("order_dialog.dfm", {}, &unknown)).empty());
    EXPECT_EQ(unknown.Asked, 1);
}

TEST(TabOrderCauses, FramesTakeTheirControlsFromTheirFormFile) {
    TFixtureAncestors ancestors;
    ancestors.Add("TfraAddress", "address_frame.dfm");
    EXPECT_EQ(Seen(CheckFixture("customer.dfm", {}, &ancestors)),
              (std::vector<TSeen>{
                  {21, fsWarning, "fraPostal: TfraAddress", Visual("edStreet", "edCity", 0)}}));
    // Without the frame's file the frame still takes part at its own place and TabOrder, but
    // its inside gets no verdict.
    EXPECT_TRUE(Seen(CheckFixture("customer.dfm")).empty());
}

// 4. Gaps: a status bar stores no TabOrder yet holds a place in the numbering; only a container
// whose windowed children all store theirs is judged.
TEST(TabOrderCauses, GapsOnlyWhereEveryWindowedChildStoresItsTabOrder) {
    const TFindingList findings = CheckFixture("gaps.dfm");
    EXPECT_EQ(Seen(findings),
              (std::vector<TSeen>{{28, fsInfo, "pnlNumbers: TPanel",
                                   "TabOrder values are not contiguous (0..3 for 3 controls)"}}));
    EXPECT_EQ(findings.Items(0).Details, "ed1 = 0\ned2 = 1\ned3 = 3\n");
}

// 5. The form's own tab sequence is a cycle: the visual order begun at OK is a question of
// the first focus, and none where ActiveControl already starts it right. Inside a group box a
// rotation is a real problem.
TEST(TabOrderCauses, ARotationAtTheTopLevelIsAQuestionOfTheFirstFocus) {
    const TSeen inGroupBox{44, fsWarning, "grpKind: TGroupBox",
                           Visual("chkBusiness", "chkPrivate", 0)};
    const TFindingList findings = CheckFixture("cycle.dfm");
    EXPECT_EQ(
        Seen(findings),
        (std::vector<TSeen>{{53, fsInfo, "frmCycle: TfrmCycle",
                             "Initial focus is on btnOk, the visual order starts with edName"},
                            inGroupBox}));
    EXPECT_EQ(findings.Items(0).Rule, TRule::InitialFocus);
    EXPECT_EQ(findings.Items(1).Rule, TRule::VisualOrder);
    EXPECT_EQ(findings.Items(0).Details, "Current order:\n"
                                         "  0  btnOk (Left=150, Top=118)\n"
                                         "  1  btnCancel (Left=235, Top=118)\n"
                                         "  2  edName (Left=60, Top=8)\n"
                                         "  3  edCity (Left=60, Top=36)\n"
                                         "  4  grpKind (Left=8, Top=64)\n"
                                         "Suggested order:\n"
                                         "  0  edName (TabOrder 2 -> 0)\n"
                                         "  1  edCity (TabOrder 3 -> 1)\n"
                                         "  2  grpKind (TabOrder 4 -> 2)\n"
                                         "  3  btnOk (TabOrder 0 -> 3)\n"
                                         "  4  btnCancel (TabOrder 1 -> 4)\n");
    TSeen inActiveForm = inGroupBox;
    inActiveForm.Line = 45;
    EXPECT_EQ(Seen(CheckFixture("cycle_active.dfm")), (std::vector<TSeen>{inActiveForm}));
    // Rows and columns know the cycle too.
    EXPECT_EQ(Seen(CheckFixture("cycle.dfm", Mode(tomRows))).at(0).Severity, fsInfo);
}

// 6. A stale copy of a component: its name is the error, not its TabOrder; what it holds goes
// with it.
TEST(TabOrderCauses, AComponentNameUsedTwiceIsAnErrorInsteadOfADuplicateTabOrder) {
    const TFindingList findings = CheckFixture("names.dfm");
    ASSERT_EQ(Seen(findings),
              (std::vector<TSeen>{{21, fsError, "frmNames: TfrmNames",
                                   "Component name ToolBar1 is used twice (lines 7 and 21)"}}));
    EXPECT_EQ(findings.Items(0).Rule, TRule::DuplicateComponentName);
    EXPECT_EQ(findings.Items(0).Column, 3) << "the header of the second use";
}

} // namespace
