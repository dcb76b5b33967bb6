/*
 * Builds small form texts in memory, parses them, runs the tab order check and compares its
 * findings with exact messages, lines and details. In most tests a list of controls becomes text,
 * the text becomes a tree, and the findings are copied into a vector that stands beside that tree,
 * so a test can look up line numbers afterwards. The expected texts are compared in full and in
 * sequence, so the wording and the order of findings are both fixed here. The last group takes
 * whole forms from disk through the same check with default options. Each test builds its own
 * input and keeps nothing for the next one.
 */
#include "checks/TabOrder.h"

#include "TestUtil.h"
#include "core/TextUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Test rows fill this by position, so the field order matters: {"btnOk", 2, 100, 14} means
// TabOrder 2, Left 100, Top 14. TabOrder comes first here although the generated text writes it
// after Left and Top.
struct TControl {
    std::string Name;
    int TabOrder;
    int Left;
    int Top;
    // Goes in unchanged just before the control's "end", so it needs the six-space indent and a
    // line break after each property.
    std::string More = ""; // further property lines
};

// Form1 holding one panel "pnl" (line 2) with the controls.
std::string PanelForm(const std::vector<TControl>& controls) {
    std::string text = "object Form1: TForm1\n  object pnl: TPanel\n";
    for (const TControl& c : controls)
        text += Format("    object %s: TEdit\n      Left = %d\n      Top = %d\n"
                       "      TabOrder = %d\n%s    end\n",
                       c.Name.c_str(), c.Left, c.Top, c.TabOrder, c.More.c_str());
    return text + "  end\nend\n";
}

// Keeps the parsed tree together with the findings, because LineOf needs the tree after the check
// has run.
struct TResult {
    TDfmTree Root;
    std::vector<TFinding> Findings;
};

// Runs the whole path from text to findings. The file name is fixed as "f.dfm", which tests can
// expect in a finding. The list filled by the check is local, so its entries are moved over to a
// vector that outlives the call.
TResult Check(const std::string& text, const TTabOrderOptions& options = {}) {
    TResult result{ParseDfm(text), {}};
    TFindingList findings;
    CheckTabOrder(*result.Root, "f.dfm", options, findings);
    for (int i = 0; i < findings.Count(); ++i)
        result.Findings.push_back(findings.Items(i));
    return result;
}

// Keeps the order of the findings, so comparing the result also tests which finding comes first.
std::vector<std::string> Messages(const std::vector<TFinding>& findings) {
    std::vector<std::string> messages;
    for (const TFinding& f : findings)
        messages.push_back(f.Message);
    return messages;
}

// Looks only at the direct children of the first object inside the first form, which is where
// PanelForm puts its controls. An unknown name fails the test and gives -1, while a tree without
// form or panel makes at() throw.
int LineOf(const TDfmObject& root, std::string_view name) {
    for (const auto& child : root.Children.at(0)->Children.at(0)->Children)
        if (child->Name == name)
            return child->Line;
    ADD_FAILURE() << "no control " << name;
    return -1;
}

// Mode and Tolerance keep their defaults. Switching the other checks off lets a test use values
// that would otherwise bring extra findings.
TTabOrderOptions Only(bool duplicates, bool gaps, bool visual) {
    TTabOrderOptions options;
    options.CheckDuplicates = duplicates;
    options.CheckGaps = gaps;
    options.CheckVisualOrder = visual;
    return options;
}

// The position counts from 0 and is the first place where the two orders differ. The arguments are
// the control the layout puts there, then the one TabOrder puts there.
std::string VisualMessage(const std::string& expected, const std::string& given, int position) {
    return Format("TabOrder differs from visual order: at position %d expected \"%s\" but "
                  "TabOrder gives \"%s\"",
                  position, expected.c_str(), given.c_str());
}

// Needed wherever a test relies on rows, since the default mode can read the same controls
// differently.
TTabOrderOptions InRows() {
    TTabOrderOptions options;
    options.Mode = tomRows;
    return options;
}

// Tops 10 and 14 fall into one row, and Top 40 starts the next, so the layout reads edName, btnOk,
// edCity. TabOrder gives edName, edCity, btnOk. They first differ at position 1, and the finding
// points to the line of the control expected there, btnOk.
TEST(TabOrder, WorkedExampleRowsWithTolerance) {
    const TResult r = Check(
        PanelForm({{"edName", 0, 10, 10}, {"btnOk", 2, 100, 14}, {"edCity", 1, 10, 40}}), InRows());
    // Stops the test here if the count is wrong, because the next line reads element 0.
    ASSERT_EQ(r.Findings.size(), 1u);
    const TFinding& f = r.Findings[0];
    EXPECT_EQ(f.Category, fcTabOrder);
    EXPECT_EQ(f.Severity, fsWarning);
    EXPECT_EQ(f.FileName, "f.dfm");
    EXPECT_EQ(f.Line, LineOf(*r.Root, "btnOk"));
    EXPECT_EQ(f.Context, "pnl: TPanel");
    EXPECT_EQ(f.Message, VisualMessage("btnOk", "edCity", 1));
    EXPECT_EQ(f.Details, "Current order:\n"
                         "  0  edName (Left=10, Top=10)\n"
                         "  1  edCity (Left=10, Top=40)\n"
                         "  2  btnOk (Left=100, Top=14)\n"
                         "Suggested order:\n"
                         "  0  edName (TabOrder 0, unchanged)\n"
                         "  1  btnOk (TabOrder 2 -> 1)\n"
                         "  2  edCity (TabOrder 1 -> 2)\n");
    EXPECT_EQ(f.Word, "");
}

// The part of a visual-order finding's details below "Suggested order:".
std::string Suggestion(const std::vector<TControl>& controls) {
    // Only the visual check runs, so duplicates and gaps in the input add no findings of their
    // own.
    const TResult r = Check(PanelForm(controls), Only(false, false, true));
    // Returns the count as text, so the caller's comparison fails and prints it.
    if (r.Findings.size() != 1)
        return "findings: " + std::to_string(r.Findings.size());
    const std::string& details = r.Findings[0].Details;
    // 17 is the length of the heading with its line break.
    return details.substr(details.find("Suggested order:\n") + 17);
}

// The new numbers are the old values in ascending order, each raised where needed to one more than
// the number before it, then handed out in reading order. With values 0, 1, 1, 2 the numbers are
// 0, 1, 2, 3, and reading by Left gives A, D, C, B.
TEST(TabOrder, TheSuggestionRenumbersDuplicatesAndKeepsDistinctValues) {
    // B and C share 1, as in a form where a control was copied: 0, 1, 2, 3, not 0, 1, 1, 2.
    EXPECT_EQ(Suggestion({{"A", 0, 0, 0}, {"B", 1, 300, 0}, {"C", 1, 200, 0}, {"D", 2, 100, 0}}),
              "  0  A (TabOrder 0, unchanged)\n"
              "  1  D (TabOrder 2 -> 1)\n"
              "  2  C (TabOrder 1 -> 2)\n"
              "  3  B (TabOrder 1 -> 3)\n");
    // Distinct values with a gap stay: only the order changes.
    EXPECT_EQ(Suggestion({{"A", 5, 100, 0}, {"B", 9, 0, 0}}),
              "  5  B (TabOrder 9 -> 5)\n  9  A (TabOrder 5 -> 9)\n");
    // Negative values follow the same rule: -1, -1 becomes -1, 0. B stands further left, so it
    // keeps -1 and A gets 0.
    EXPECT_EQ(Suggestion({{"A", -1, 100, 0}, {"B", -1, 0, 0}}),
              "  -1  B (TabOrder -1, unchanged)\n  0  A (TabOrder -1 -> 0)\n");
    // Raised past the largest 32-bit value rather than wrapping around to a negative one.
    EXPECT_EQ(Suggestion({{"A", INT_MAX, 100, 0}, {"B", INT_MAX, 0, 0}}),
              "  2147483647  B (TabOrder 2147483647, unchanged)\n"
              "  2147483648  A (TabOrder 2147483647 -> 2147483648)\n");
}

// These are the controls of the worked example, but with default options. By columns they read
// edName, edCity, btnOk, which is just TabOrder 0, 1, 2.
TEST(TabOrder, TheLayoutReadsTheWorkedExampleByColumns) {
    // edName above edCity, btnOk far to the right: two columns, and the sequence reads them.
    EXPECT_TRUE(
        Check(PanelForm({{"edName", 0, 10, 10}, {"btnOk", 2, 100, 14}, {"edCity", 1, 10, 40}}))
            .Findings.empty());
}

// The values 1, 1, 3 bring two findings, the duplicate first. It stands at the first control of
// the pair, while the gap belongs to the container as a whole and so takes the panel's line.
// Columns count from 1: four spaces of indent give 5, two give 3.
TEST(TabOrder, DuplicateThenGapWithDetails) {
    const TResult r = Check(PanelForm({{"A", 1, 0, 0}, {"B", 1, 100, 0}, {"C", 3, 200, 0}}));
    ASSERT_EQ(r.Findings.size(), 2u);
    EXPECT_EQ(r.Findings[0].Severity, fsWarning);
    EXPECT_EQ(r.Findings[0].Line, LineOf(*r.Root, "A"));
    EXPECT_EQ(r.Findings[0].Column, 5) << "the column of A's \"object\"";
    EXPECT_EQ(r.Findings[0].Message, "Duplicate TabOrder 1: A, B");
    EXPECT_EQ(r.Findings[0].Details, "");
    EXPECT_EQ(r.Findings[1].Severity, fsInfo);
    EXPECT_EQ(r.Findings[1].Line, 2) << "the container's line";
    EXPECT_EQ(r.Findings[1].Column, 3);
    EXPECT_EQ(r.Findings[1].Context, "pnl: TPanel");
    EXPECT_EQ(r.Findings[1].Message, "TabOrder values are not contiguous (1..3 for 3 controls)");
    EXPECT_EQ(r.Findings[1].Details, "A = 1\nB = 1\nC = 3\n");
}

// The equal values are interleaved in the file on purpose. Findings go by ascending value, names
// within one finding by file order, and the line is that of the first name. Three controls with
// value 2 make one finding, not two.
TEST(TabOrder, EachRunOfEqualValuesIsOneDuplicateInAscendingOrder) {
    const TResult r = Check(
        PanelForm({{"P", 2, 0, 0}, {"Q", 0, 0, 0}, {"R", 2, 0, 0}, {"S", 0, 0, 0}, {"T", 2, 0, 0}}),
        Only(true, false, false));
    EXPECT_EQ(Messages(r.Findings), (std::vector<std::string>{"Duplicate TabOrder 0: Q, S",
                                                              "Duplicate TabOrder 2: P, R, T"}));
    EXPECT_EQ(r.Findings.at(0).Line, LineOf(*r.Root, "Q"));
    EXPECT_EQ(r.Findings.at(1).Line, LineOf(*r.Root, "P"));
}

// The values are sorted and compared with their positions from 0, and the first mismatch decides.
// In 0, 2, 2 position 1 holds 2, which is above it, so there is a gap. In 0, 1, 1, 5 position 2
// holds 1, which is below it, so the search ends without a gap and the 5 is not reported.
TEST(TabOrder, GapIsAValueAboveItsPositionBeforeAnyOtherMismatch) {
    const struct {
        std::vector<int> Values;
        std::string Message; // "" for no gap
    } cases[] = {
        {{0, 1, 2}, ""},
        {{2, 0, 1}, ""},
        {{1, 2, 3}, "TabOrder values are not contiguous (1..3 for 3 controls)"},
        {{0, 1, 3}, "TabOrder values are not contiguous (0..3 for 3 controls)"},
        {{0, 2, 2}, "TabOrder values are not contiguous (0..2 for 3 controls)"},
        {{0, 0, 1}, ""},
        {{0, 0, 2}, ""},
        {{-1, 0, 1}, ""},
        {{0, 1, 1, 5}, ""},
        {{5, 7}, "TabOrder values are not contiguous (5..7 for 2 controls)"},
    };
    for (const auto& c : cases) {
        std::vector<TControl> controls;
        for (int value : c.Values)
            controls.push_back({"c" + std::to_string(controls.size()), value, 0, 0});
        const TResult r = Check(PanelForm(controls), Only(false, true, false));
        // An empty message has to become an empty list, not a list holding one empty string.
        EXPECT_EQ(Messages(r.Findings), c.Message.empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.Message})
            << testing::PrintToString(c.Values);
    }
}

// The label has no TabOrder, so edA is the only control that counts. Its value 5 would be a gap at
// position 0 if a single control were judged.
TEST(TabOrder, ControlsWithoutTabOrderAndSingleControlsAreIgnored) {
    const std::string text = "object Form1: TForm1\n"
                             "  object pnl: TPanel\n"
                             "    object lblA: TLabel\n      Left = 500\n      Top = 0\n    end\n"
                             "    object edA: TEdit\n      Left = 0\n      Top = 40\n"
                             "      TabOrder = 5\n    end\n"
                             "  end\n"
                             "end\n";
    EXPECT_TRUE(Check(text).Findings.empty());
}

TEST(TabOrder, VisualOrderCases) {
    // These lines go into More. A control with either one drops out of the visual sequence but
    // still counts for duplicates.
    const std::string hidden = "      Visible = False\n";
    const std::string noTabStop = "      TabStop = false\n";
    // Rows that leave out Mode and Tolerance run by rows with tolerance 8. A band takes in items
    // up to that distance from its first item. Tops 0, 6, 12 give the bands {0, 6} and {12}: 12 is
    // only 6 from its neighbour but 12 from the start. Measured from the neighbour, C at Left 0
    // would wrongly come first.
    const struct {
        std::string Label;
        std::vector<TControl> Controls;
        std::vector<std::string> Messages;
        TTabOrderMode Mode = tomRows;
        int Tolerance = 8;
    } cases[] = {
        {"hidden and non-tab-stop controls leave the sequence and its positions",
         {{"H", 0, 0, 0, hidden}, {"X", 1, 100, 50}, {"Y", 2, 10, 10}, {"N", 3, 0, 0, noTabStop}},
         {VisualMessage("Y", "X", 0)}},
        {"only True counts as true",
         {{"X", 0, 100, 50, "      Visible = 1\n"}, {"Y", 1, 10, 10}},
         {}},
        {"hidden controls still count for duplicates",
         {{"H", 0, 0, 0, hidden}, {"X", 0, 10, 10}},
         {"Duplicate TabOrder 0: H, X"}},
        {"controls at the same place are ordered by TabOrder",
         {{"B", 1, 10, 10}, {"A", 0, 10, 10}},
         {}},
        {"a row reaches the tolerance",
         {{"A", 0, 100, 0}, {"B", 1, 0, 8}},
         {VisualMessage("B", "A", 0)}},
        {"but not beyond it", {{"A", 0, 100, 0}, {"B", 1, 0, 9}}, {}},
        {"a band is measured from its first item, not the previous one",
         {{"A", 0, 50, 0}, {"B", 1, 100, 6}, {"C", 2, 0, 12}},
         {}},
        {"each band is anchored at its own first item",
         {{"A", 0, 0, 0}, {"B", 1, 100, 20}, {"C", 2, 50, 24}},
         {VisualMessage("C", "B", 1)}},
        {"tolerance 0 joins equal coordinates",
         {{"A", 0, 100, 5}, {"B", 1, 0, 5}},
         {VisualMessage("B", "A", 0)},
         tomRows,
         0},
        {"a negative tolerance gives every item its own band",
         {{"A", 0, 100, 5}, {"B", 1, 0, 5}},
         {},
         tomRows,
         -1},
        {"rows", {{"A", 0, 0, 0}, {"B", 1, 100, 4}, {"C", 2, 0, 40}}, {}},
        {"columns band on Left and order by Top",
         {{"A", 0, 0, 0}, {"B", 1, 100, 4}, {"C", 2, 0, 40}},
         {VisualMessage("C", "B", 1)},
         tomColumns},
        {"extreme coordinates do not overflow the band distance",
         {{"A", 0, 100, INT_MIN}, {"B", 1, 0, INT_MAX}},
         {}},
        {"extreme coordinates with the largest tolerance",
         {{"A", 0, 100, INT_MIN}, {"B", 1, 0, INT_MAX}},
         {},
         tomRows,
         INT_MAX},
    };
    // All three checks keep their defaults and are on, so the values in a row must be free of
    // duplicates and gaps unless a message is expected. In the extreme rows the distance is
    // 4294967295, more than even a tolerance of INT_MAX. Wrapped to 32 bits it would be -1, which
    // would join both controls in one row and put B first.
    for (const auto& c : cases) {
        TTabOrderOptions options;
        options.Mode = c.Mode;
        options.Tolerance = c.Tolerance;
        EXPECT_EQ(Messages(Check(PanelForm(c.Controls), options).Findings), c.Messages) << c.Label;
    }
}

// A plain object without Left and Top counts as standing at 0, 0, so edUnplaced is expected before
// edPlaced at 10, 10. The details print the assumed zeros.
TEST(TabOrder, MissingCoordinatesOfAnObjectSitAtTheOrigin) {
    const TResult r = Check("object Form1: TForm1\n"
                            "  object pnl: TPanel\n"
                            "    object edPlaced: TEdit\n      Left = 10\n      Top = 10\n"
                            "      TabOrder = 0\n    end\n"
                            "    object edUnplaced: TEdit\n      TabOrder = 1\n    end\n"
                            "  end\n"
                            "end\n",
                            InRows());
    EXPECT_EQ(Messages(r.Findings),
              (std::vector<std::string>{VisualMessage("edUnplaced", "edPlaced", 0)}));
    EXPECT_NE(r.Findings.at(0).Details.find("  1  edUnplaced (Left=0, Top=0)\n"),
              std::string::npos);
}

// As plain objects, these two would bring both findings: value 2 is above position 1, and a
// control at the origin would be expected first.
TEST(TabOrder, AnInheritedControlWithoutPositionGivesItsContainerNoVerdict) {
    // Without the ancestor form, the position is unknown: no visual order, no gap.
    const TResult r = Check("object Form1: TForm1\n"
                            "  object pnl: TPanel\n"
                            "    object edPlaced: TEdit\n      Left = 10\n      Top = 10\n"
                            "      TabOrder = 0\n    end\n"
                            "    inherited edInherited\n      TabOrder = 2\n    end\n"
                            "  end\n"
                            "end\n");
    EXPECT_TRUE(r.Findings.empty());
}

TEST(TabOrder, EachCheckCanBeSwitchedOff) {
    // A duplicate, a gap and a visual-order problem in one container.
    const std::string text = PanelForm({{"A", 1, 0, 50}, {"B", 1, 0, 100}, {"C", 3, 0, 0}});
    const struct {
        TTabOrderOptions Options;
        std::vector<std::string> Messages;
    } cases[] = {
        {Only(true, true, true),
         {"Duplicate TabOrder 1: A, B", "TabOrder values are not contiguous (1..3 for 3 controls)",
          VisualMessage("C", "A", 0)}},
        {Only(true, false, false), {"Duplicate TabOrder 1: A, B"}},
        {Only(false, true, false), {"TabOrder values are not contiguous (1..3 for 3 controls)"}},
        {Only(false, false, true), {VisualMessage("C", "A", 0)}},
        {Only(false, false, false), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Messages(Check(text, c.Options).Findings), c.Messages);
}

// Every container holds one pair with TabOrder 0, so the sequence of findings shows the sequence
// of visits. Inner lies inside P1 and must come before P2; a walk level by level would swap them.
TEST(TabOrder, ContainersAreVisitedParentFirstInFileOrder) {
    const TResult r = Check("object Form1: TForm1\n"
                            "  object P1: TPanel\n"
                            "    TabOrder = 0\n"
                            "    object Inner: TPanel\n"
                            "      TabOrder = 0\n"
                            "      object I1: TEdit\n        TabOrder = 0\n      end\n"
                            "      object I2: TEdit\n        TabOrder = 0\n      end\n"
                            "    end\n"
                            "    object X: TEdit\n      TabOrder = 0\n    end\n"
                            "  end\n"
                            "  object P2: TPanel\n"
                            "    TabOrder = 0\n"
                            "    object Y1: TEdit\n      TabOrder = 0\n    end\n"
                            "    object Y2: TEdit\n      TabOrder = 0\n    end\n"
                            "  end\n"
                            "end\n",
                            Only(true, false, false));
    std::vector<std::string> contexts;
    for (const TFinding& f : r.Findings)
        contexts.push_back(f.Context + " / " + f.Message);
    EXPECT_EQ(contexts, (std::vector<std::string>{
                            "Form1: TForm1 / Duplicate TabOrder 0: P1, P2",
                            "P1: TPanel / Duplicate TabOrder 0: Inner, X",
                            "Inner: TPanel / Duplicate TabOrder 0: I1, I2",
                            "P2: TPanel / Duplicate TabOrder 0: Y1, Y2",
                        }));
}

// Both items carry TabOrder 0 and would be a duplicate if they counted as controls. The first item
// is still a container for E1 and E2, whose value 4 is both doubled and above position 0. The Left
// of 100 puts ed after the grid, which stands at the origin, so the form itself brings no finding.
TEST(TabOrder, CollectionItemsNeverTakePartButAreVisited) {
    const TResult r = Check("object Form1: TForm1\n"
                            "  object grd: TGrid\n"
                            "    TabOrder = 0\n"
                            "    Columns = <\n"
                            "      item\n        TabOrder = 0\n"
                            "        object E1: TEdit\n          TabOrder = 4\n        end\n"
                            "        object E2: TEdit\n          TabOrder = 4\n        end\n"
                            "      end\n"
                            "      item\n        TabOrder = 0\n      end>\n"
                            "  end\n"
                            "  object ed: TEdit\n    Left = 100\n    TabOrder = 1\n  end\n"
                            "end\n");
    std::vector<std::string> found;
    for (const TFinding& f : r.Findings)
        found.push_back(f.Context + " / " + f.Message);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Columns: collection item / Duplicate TabOrder 4: E1, E2",
                         "Columns: collection item / TabOrder values are not contiguous (4..4 "
                         "for 2 controls)",
                     }));
}

TEST(TabOrder, TheRootComparesTopLevelObjects) {
    EXPECT_TRUE(Check("object F: TF\n  TabOrder = 0\nend\n").Findings.empty());
    const TResult r =
        Check("object F: TF\n  TabOrder = 0\nend\nobject G: TG\n  TabOrder = 0\nend\n",
              Only(true, false, false));
    ASSERT_EQ(r.Findings.size(), 1u);
    EXPECT_EQ(r.Findings[0].Context, ": ");
    EXPECT_EQ(r.Findings[0].Line, 1);
}

// The form's only child is a panel without TabOrder, so the first call finds nothing although the
// duplicate lies one level deeper. The same list then goes to the second call, so the count of 1
// covers both.
TEST(TabOrder, CheckContainerLooksOnlyAtDirectChildren) {
    const auto root = ParseDfm(PanelForm({{"A", 0, 0, 0}, {"B", 0, 10, 0}}));
    TFindingList findings;
    CheckContainer(*root->Children[0], "f.dfm", {}, findings);
    EXPECT_EQ(findings.Count(), 0);
    CheckContainer(*root->Children[0]->Children[0], "f.dfm", {}, findings);
    ASSERT_EQ(findings.Count(), 1);
    EXPECT_EQ(findings.Items(0).Message, "Duplicate TabOrder 0: A, B");
}

// One call per level would exhaust the stack at this depth. The tree is built by hand, without the
// parser, and is also destroyed at the end of the test, so its teardown has to cope with the same
// depth.
TEST(TabOrder, AMillionLevelTreeIsWalkedWithoutRecursion) {
    auto root = std::make_unique<TDfmObject>();
    TDfmObject* node = root.get();
    for (int i = 0; i < 1000000; ++i) {
        node->Children.push_back(std::make_unique<TDfmObject>());
        node->Children.back()->Parent = node;
        // The parent owns the new node through its Children, so this plain pointer stays valid
        // while the tree grows.
        node = node->Children.back().get();
    }
    node->Name = "deepest";
    for (const char* name : {"A", "B"}) {
        auto control = std::make_unique<TDfmObject>();
        control->Name = name;
        TDfmProp& tabOrder = control->Props.emplace_back();
        tabOrder.Name = "TabOrder";
        tabOrder.Value = "3";
        node->Children.push_back(std::move(control));
    }
    TFindingList findings;
    // Gaps are off because the two values of 3 would also be reported as one.
    CheckTabOrder(*root, "f.dfm", Only(true, false, false), findings);
    ASSERT_EQ(findings.Count(), 1);
    EXPECT_EQ(findings.Items(0).Context, "deepest: ");
}

// Fixtures of whole forms, checked end to end.

struct TExpected {
    int64_t Line;
    TFindingSeverity Severity;
    std::string Context;
    std::string Message;
    // Compares all four fields, which lets whole vectors of expected findings be compared at once.
    bool operator==(const TExpected&) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same one as TExpected. Without it a failed comparison would not print readable fields.
void PrintTo(const TExpected& e, std::ostream* os) {
    *os << e.Line << " " << SeverityNames[e.Severity] << " [" << e.Context << "] " << e.Message;
}

// File name and category are tested here for each finding, so the expected rows need only the
// other four fields. If a vector is passed in, the full findings are appended to it, for tests
// that also look at Details.
std::vector<TExpected> CheckFixture(const std::string& name, std::vector<TFinding>* all = nullptr) {
    const std::string path = std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/" + name;
    const auto root = ParseDfm(ReadTestFile(path));
    TFindingList findings;
    CheckTabOrder(*root, path, TTabOrderOptions{}, findings);
    std::vector<TExpected> result;
    for (int i = 0; i < findings.Count(); ++i) {
        const TFinding& f = findings.Items(i);
        EXPECT_EQ(f.FileName, path);
        EXPECT_EQ(f.Category, fcTabOrder);
        result.push_back({f.Line, f.Severity, f.Context, f.Message});
        if (all)
            all->push_back(f);
    }
    return result;
}

TEST(TabOrderFixtures, DialogWithPanelsAndGroupBoxes) {
    std::vector<TFinding> findings;
    EXPECT_EQ(
        CheckFixture("options_dialog.dfm", &findings),
        (std::vector<TExpected>{
            {101, fsWarning, "dlgOptions: TdlgOptions",
             VisualMessage("grpEditor", "pnlButtons", 1)},
            {20, fsInfo, "pnlButtons: TPanel",
             "TabOrder values are not contiguous (0..2 for 2 controls)"},
            {74, fsWarning, "grpGeneral: TGroupBox", VisualMessage("chkAutoSave", "chkBackup", 1)},
            {116, fsWarning, "grpEditor: TGroupBox",
             "Duplicate TabOrder 1: edFontSize, chkWordWrap"},
            {132, fsWarning, "grpEditor: TGroupBox", VisualMessage("edЗначение", "chkWordWrap", 2)},
        }));
    ASSERT_EQ(findings.size(), 5u);
    EXPECT_EQ(findings[1].Details, "btnOK = 0\nbtnCancel = 2\n");
    // The values 0, 1, 1, 3 bring no gap, because position 2 holds 1, which is below it. The
    // suggestion renumbers them to 0, 1, 2, 3. The name with Cyrillic letters must come through
    // parsing and output unchanged.
    EXPECT_EQ(findings[4].Details, "Current order:\n"
                                   "  0  cbFontName (Left=96, Top=20)\n"
                                   "  1  edFontSize (Left=96, Top=48)\n"
                                   "  1  chkWordWrap (Left=12, Top=80)\n"
                                   "  3  edЗначение (Left=200, Top=48)\n"
                                   "Suggested order:\n"
                                   "  0  cbFontName (TabOrder 0, unchanged)\n"
                                   "  1  edFontSize (TabOrder 1, unchanged)\n"
                                   "  2  edЗначение (TabOrder 3 -> 2)\n"
                                   "  3  chkWordWrap (TabOrder 1 -> 3)\n");
}

TEST(TabOrderFixtures, PageControlWithHiddenAndNonTabStopControls) {
    std::vector<TFinding> findings;
    EXPECT_EQ(CheckFixture("customers.dfm", &findings),
              (std::vector<TExpected>{
                  {61, fsWarning, "tsList: TTabSheet", "Duplicate TabOrder 1: btnAdd, btnDelete"},
                  {83, fsInfo, "tsDetails: TTabSheet",
                   "TabOrder values are not contiguous (0..5 for 5 controls)"},
                  {102, fsWarning, "tsDetails: TTabSheet", VisualMessage("edStreet", "edPhone", 0)},
              }));
    // Guards the index below. The gap's details list every control with its value, and the 5 at
    // position 4 is what makes it a gap.
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[1].Details,
              "edPhone = 0\nedStreet = 1\ncbCountry = 2\nlbxTags = 3\ngrdRates = 5\n");
}

TEST(TabOrderFixtures, InheritedFormWithoutItsAncestor) {
    // Every container of it lacks what the ancestor holds: no verdict on order or gaps.
    EXPECT_EQ(CheckFixture("order_edit.dfm"), (std::vector<TExpected>{}));
}

} // namespace
