// The rules of the TabOrder check one by one, on small forms written inline.
#include "checks/TabOrder.h"

#include "TestUtil.h"
#include "checks/ControlClasses.h"
#include "core/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "object Name: Class" with the given property lines and children.
struct TObj {
    std::string Name;
    std::string Class;
    std::vector<std::string> Props;
    std::vector<TObj> Children;
    std::string Keyword = "object";
};

void Write(const TObj& o, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent) * 2, ' ');
    out += pad + o.Keyword + " " + o.Name + (o.Class.empty() ? "" : ": " + o.Class) + "\n";
    for (const std::string& p : o.Props)
        out += pad + "  " + p + "\n";
    for (const TObj& c : o.Children)
        Write(c, indent + 1, out);
    out += pad + "end\n";
}

// A control with its box and TabOrder, and further property lines.
TObj Ctl(const std::string& name, const std::string& cls, int left, int top, int width, int height,
         int tabOrder, std::vector<std::string> more = {}, std::vector<TObj> children = {}) {
    std::vector<std::string> props{"Left = " + std::to_string(left), "Top = " + std::to_string(top),
                                   "Width = " + std::to_string(width),
                                   "Height = " + std::to_string(height)};
    if (tabOrder >= 0)
        props.push_back("TabOrder = " + std::to_string(tabOrder));
    props.insert(props.end(), more.begin(), more.end());
    return {name, cls, props, std::move(children)};
}

TObj Label(const std::string& name, int left, int top, int width = 40) {
    return Ctl(name, "TLabel", left, top, width, 13, -1, {"Caption = '" + name + ":'"});
}

// Form1 holding one panel "pnl" (line 2) with the children.
std::string InPanel(const std::vector<TObj>& children) {
    TObj panel{"pnl", "TPanel", {"Left = 0", "Top = 0", "Width = 600", "Height = 400"}, children};
    TObj form{"Form1", "TForm1", {}, {panel}};
    std::string text;
    Write(form, 0, text);
    return text;
}

std::vector<std::string> Messages(const std::string& text, TTabOrderMode mode = tomLayout,
                                  std::vector<TFinding>* all = nullptr) {
    const auto root = ParseDfm(text);
    TTabOrderOptions options;
    options.Mode = mode;
    TFindingList findings;
    CheckTabOrder(*root, "f.dfm", options, findings);
    std::vector<std::string> messages;
    for (int i = 0; i < findings.Count(); ++i) {
        messages.push_back(findings.Items(i).Message);
        if (all)
            all->push_back(findings.Items(i));
    }
    return messages;
}

std::string Visual(const std::string& expected, const std::string& given, int position) {
    return Format("TabOrder differs from visual order: at position %d expected \"%s\" but "
                  "TabOrder gives \"%s\"",
                  position, expected.c_str(), given.c_str());
}

using TMessages = std::vector<std::string>;

// Participation ---------------------------------------------------------------------------

TEST(TabOrderRules, AControlTakesPartByItsStoredTabStopOrItsClassDefault) {
    const struct {
        std::string Label;
        TObj Second; // at the top, TabOrder 1: reported when it takes part
        bool TakesPart;
    } cases[] = {
        {"an edit", Ctl("X", "TEdit", 8, 0, 100, 21, 1), true},
        {"an edit with TabStop False", Ctl("X", "TEdit", 8, 0, 100, 21, 1, {"TabStop = False"}),
         false},
        {"a panel without children", Ctl("X", "TPanel", 8, 0, 100, 21, 1), false},
        {"a panel that stores TabStop True",
         Ctl("X", "TPanel", 8, 0, 100, 21, 1, {"TabStop = True"}), true},
        {"a static text", Ctl("X", "TStaticText", 8, 0, 100, 21, 1), false},
        {"an up-down", Ctl("X", "TUpDown", 8, 0, 16, 21, 1), false},
        {"a third-party panel", Ctl("X", "TRzPanel", 8, 0, 100, 21, 1), false},
        {"a data-aware navigator", Ctl("X", "TcxDBNavigator", 8, 0, 100, 21, 1), false},
        {"a tool bar of Toolbar2000", Ctl("X", "TToolbar97", 8, 0, 100, 21, 1), false},
        {"a radio group, tabbed into through its buttons",
         Ctl("X", "TcxRadioGroup", 8, 0, 100, 60, 1), true},
        {"a class nobody knows", Ctl("X", "TFancyWidget", 8, 0, 100, 21, 1), true},
        {"a hidden edit", Ctl("X", "TEdit", 8, 0, 100, 21, 1, {"Visible = False"}), false},
        {"a disabled edit", Ctl("X", "TEdit", 8, 0, 100, 21, 1, {"Enabled = False"}), true},
        {"a group box holding only labels",
         Ctl("X", "TGroupBox", 8, 0, 200, 60, 1, {}, {Label("lblA", 8, 20), Label("lblB", 8, 40)}),
         false},
        {"a group box holding an edit two levels down",
         Ctl("X", "TGroupBox", 8, 0, 200, 60, 1, {},
             {Ctl("inner", "TPanel", 4, 16, 180, 40, 0, {},
                  {Ctl("ed", "TEdit", 4, 4, 100, 21, 0)})}),
         true},
        {"a panel whose edit is hidden",
         Ctl("X", "TPanel", 8, 0, 200, 60, 1, {},
             {Ctl("ed", "TEdit", 4, 4, 100, 21, 0, {"Visible = False"})}),
         false},
        {"a hidden panel holding an edit",
         Ctl("X", "TPanel", 8, 0, 200, 60, 1, {"Visible = False"},
             {Ctl("ed", "TEdit", 4, 4, 100, 21, 0)}),
         false},
    };
    for (const auto& c : cases) {
        const std::string text = InPanel({Ctl("A", "TEdit", 8, 100, 100, 21, 0), c.Second});
        for (TTabOrderMode mode : {tomRows, tomLayout})
            EXPECT_EQ(Messages(text, mode),
                      c.TakesPart ? TMessages{Visual("X", "A", 0)} : TMessages{})
                << c.Label << ", mode " << mode;
    }
}

TEST(TabOrderRules, NonFocusableControlsStillCountForDuplicatesAndGaps) {
    EXPECT_EQ(Messages(InPanel({Ctl("A", "TEdit", 8, 0, 100, 21, 0),
                                Ctl("bar", "TProgressBar", 8, 40, 100, 16, 0),
                                Ctl("B", "TEdit", 8, 80, 100, 21, 2)})),
              (TMessages{"Duplicate TabOrder 0: A, bar"}));
}

TEST(TabOrderRules, SiblingRadioButtonsNextToEachOtherAreOneStop) {
    // Two radio buttons in a column, and an edit beside the second: the run is one stop left of
    // the edit, whichever of them is checked.
    const TObj rbA =
        Ctl("rbA", "TRadioButton", 8, 8, 90, 17, 0, {"Checked = True", "TabStop = True"});
    const TObj rbB = Ctl("rbB", "TRadioButton", 8, 30, 90, 17, 1);
    const TObj edB = Ctl("edB", "TEdit", 110, 28, 100, 21, 2);
    EXPECT_TRUE(Messages(InPanel({rbA, rbB, edB})).empty());

    // The edit between them in the tab sequence splits them into two stops; visually the edit
    // comes after the second.
    TObj edFirst = edB;
    edFirst.Props[4] = "TabOrder = 1";
    TObj rbLast = rbB;
    rbLast.Props[4] = "TabOrder = 2";
    EXPECT_EQ(Messages(InPanel({rbA, rbLast, edFirst})), (TMessages{Visual("rbB", "edB", 1)}));

    // A run is named by its first and last radio button.
    const TObj rbC = Ctl("rbC", "TRadioButton", 8, 52, 90, 17, 2);
    TObj edTop = Ctl("edTop", "TEdit", 8, 80, 100, 21, 0);
    TObj a = rbA, b = rbB, c = rbC;
    a.Props[4] = "TabOrder = 1";
    b.Props[4] = "TabOrder = 2";
    c.Props[4] = "TabOrder = 3";
    std::vector<TFinding> all;
    EXPECT_EQ(Messages(InPanel({a, b, c, edTop}), tomLayout, &all),
              (TMessages{Visual("rbA..rbC", "edTop", 0)}));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Details, "Current order:\n"
                              "  0  edTop (Left=8, Top=80)\n"
                              "  1  rbA (Left=8, Top=8)\n"
                              "  2  rbB (Left=8, Top=30)\n"
                              "  3  rbC (Left=8, Top=52)\n"
                              "Suggested order:\n"
                              "  0  rbA (TabOrder 1 -> 0)\n"
                              "  1  rbB (TabOrder 2 -> 1)\n"
                              "  2  rbC (TabOrder 3 -> 2)\n"
                              "  3  edTop (TabOrder 0 -> 3)\n");
}

// Layout ------------------------------------------------------------------------------------

TEST(TabOrderRules, ControlsStackedOnOnePlaceGiveNoVisualVerdict) {
    // Two combo boxes on one place, shown in turn by the program.
    const std::vector<TObj> children{Ctl("cbKind", "TComboBox", 8, 8, 150, 21, 0),
                                     Ctl("cbRom", "TComboBox", 180, 8, 170, 21, 1),
                                     Ctl("btnBrowse", "TButton", 352, 8, 21, 21, 2),
                                     Ctl("cbDrive", "TComboBox", 180, 8, 160, 21, 3)};
    EXPECT_TRUE(Messages(InPanel(children)).empty());
    EXPECT_EQ(Messages(InPanel(children), tomRows), (TMessages{Visual("cbDrive", "btnBrowse", 2)}));
    // A small button over the edge of a combo box is no such pair.
    EXPECT_EQ(Messages(InPanel({Ctl("cbCustomer", "TComboBox", 8, 8, 200, 21, 1),
                                Ctl("btnPick", "TBitBtn", 188, 7, 22, 23, 0)})),
              (TMessages{Visual("cbCustomer", "btnPick", 0)}));
}

TEST(TabOrderRules, ASeparatorLineKeepsTheButtonRowTogether) {
    // A wizard: a notebook, a line, then About at the left and the step buttons at the right.
    // The gap between About and Previous is wider than the one above the buttons, but the line
    // spans it.
    std::vector<TObj> children{Ctl("Notebook1", "TNotebook", 120, 8, 360, 240, 0),
                               Ctl("btnAbout", "TBitBtn", 8, 272, 75, 25, 1),
                               Ctl("btnPrev", "TBitBtn", 213, 272, 83, 25, 2),
                               Ctl("btnNext", "TBitBtn", 296, 272, 83, 25, 3)};
    EXPECT_EQ(Messages(InPanel(children)), (TMessages{Visual("btnAbout", "Notebook1", 0)}));
    children.push_back(Ctl("Bevel1", "TBevel", 8, 252, 470, 9, -1, {"Shape = bsBottomLine"}));
    EXPECT_TRUE(Messages(InPanel(children)).empty());
    // A framing bevel is no separator: it would block every strip inside it.
    children.back() = Ctl("Bevel1", "TBevel", 8, 252, 470, 9, -1, {"Shape = bsFrame"});
    EXPECT_FALSE(Messages(InPanel(children)).empty());
}

TEST(TabOrderRules, ACaptionAcrossTheWidthKeepsTheRowsApart) {
    // Two check boxes side by side, an edit below the first. Read alone, the wide gap between
    // the check boxes makes two columns; a caption between the rows that spans the width makes
    // them rows, as a person reads them.
    const std::vector<TObj> controls{Ctl("chkA", "TCheckBox", 8, 8, 100, 17, 0),
                                     Ctl("chkB", "TCheckBox", 150, 8, 100, 17, 1),
                                     Ctl("edC", "TEdit", 8, 46, 100, 21, 2)};
    EXPECT_EQ(Messages(InPanel(controls)), (TMessages{Visual("edC", "chkB", 1)}));

    std::vector<TObj> withLabel = controls;
    withLabel.push_back(Ctl("lblDetails", "TLabel", 8, 30, 300, 13, -1,
                            {"Caption = 'Details of the second option'"}));
    EXPECT_TRUE(Messages(InPanel(withLabel)).empty());

    // The same with the label of a labelled edit (above it, 3 pixels apart by default).
    std::vector<TObj> labelled = controls;
    labelled[2] = Ctl("edC", "TLabeledEdit", 8, 46, 100, 21, 2,
                      {"EditLabel.Width = 300", "EditLabel.Height = 13",
                       "EditLabel.Caption = 'Details of the second option'"});
    EXPECT_TRUE(Messages(InPanel(labelled)).empty());
}

// Names -------------------------------------------------------------------------------------

TEST(TabOrderRules, NamesAreUniqueInTheFormOrFrameThatOwnsThem) {
    std::vector<TFinding> all;
    // Letter case does not make a name another one; three uses name all lines.
    EXPECT_EQ(Messages(InPanel({Ctl("edA", "TEdit", 8, 8, 100, 21, 0),
                                Ctl("EDA", "TEdit", 8, 40, 100, 21, 1),
                                Ctl("eda", "TEdit", 8, 70, 100, 21, 2)}),
                       tomLayout, &all),
              (TMessages{"Component name edA is used 3 times (lines 7, 14 and 21)"}));
    EXPECT_EQ(all.at(0).Severity, fsError);
    EXPECT_EQ(all.at(0).Line, 14) << "the first repetition";
    EXPECT_EQ(all.at(0).Context, "Form1: TForm1");

    // A frame owns its components: the same name in the form and in the frame is allowed.
    TObj frame =
        Ctl("fra", "TfraAddress", 8, 100, 300, 60, 1, {}, {Ctl("edA", "TEdit", 8, 8, 100, 21, 0)});
    frame.Keyword = "inline";
    EXPECT_TRUE(Messages(InPanel({Ctl("edA", "TEdit", 8, 8, 100, 21, 0), frame})).empty());

    // Two top-level objects are two forms.
    EXPECT_TRUE(Messages("object F1: TF1\n  object a: TEdit\n  end\nend\n"
                         "object F2: TF2\n  object a: TEdit\n  end\nend\n")
                    .empty());
}

// Inherited objects without their ancestor --------------------------------------------------

TEST(TabOrderRules, AnUnknownFrameTakesPartAtItsOwnPlace) {
    TObj frame = Ctl("fra", "TfraAddress", 8, 0, 300, 60, 1);
    frame.Keyword = "inline";
    EXPECT_EQ(Messages(InPanel({Ctl("A", "TEdit", 8, 100, 100, 21, 0), frame})),
              (TMessages{Visual("fra", "A", 0)}));
    // Without its position it gives its container no verdict.
    TObj unplaced{"fra", "TfraAddress", {"TabOrder = 1"}, {}, "inline"};
    EXPECT_TRUE(Messages(InPanel({Ctl("A", "TEdit", 8, 100, 100, 21, 0), unplaced})).empty());
}

TEST(TabOrderRules, NoGapVerdictInInheritedForms) {
    const std::string text = "inherited Form2: TForm2\n"
                             "  object pnlNew: TPanel\n"
                             "    Left = 0\n    Top = 0\n    Width = 100\n    Height = 100\n"
                             "    TabOrder = 5\n"
                             "    object A: TEdit\n      Left = 8\n      Top = 8\n"
                             "      TabOrder = 0\n    end\n"
                             "    object B: TEdit\n      Left = 8\n      Top = 40\n"
                             "      TabOrder = 2\n    end\n"
                             "    object C: TEdit\n      Left = 8\n      Top = 20\n"
                             "      TabOrder = 3\n    end\n"
                             "  end\n"
                             "end\n";
    // A new panel is complete: its order is judged, its numbering is not.
    EXPECT_EQ(Messages(text), (TMessages{Visual("C", "B", 1)}));
}

// The class table ---------------------------------------------------------------------------

TEST(TabOrderRules, TheClassTableHoldsEachPatternOnce) {
    int count = 0;
    const TControlClassRow* rows = ControlClassRows(count);
    ASSERT_GT(count, 40);
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
        const std::string pattern = AsciiLower(rows[i].Pattern);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), pattern), 0) << pattern;
        seen.push_back(pattern);
        if (pattern[0] != '*') {
            EXPECT_EQ(ControlClass(rows[i].Pattern).TabStop, rows[i].Class.TabStop) << pattern;
        }
    }
}

TEST(TabOrderRules, TheReadmeDocumentsEveryRowOfTheClassTable) {
    const std::string readme = ReadTestFile(std::string(QM_SOURCE_DIR) + "/README.md");
    int count = 0;
    const TControlClassRow* rows = ControlClassRows(count);
    for (int i = 0; i < count; ++i) {
        std::string pattern = rows[i].Pattern;
        if (pattern[0] == '*')
            pattern = "\\" + pattern; // written \*Ending in Markdown
        // As a whole word of the list, not the start of a longer name.
        bool listed = false;
        for (size_t at = readme.find(pattern); at != std::string::npos && !listed;
             at = readme.find(pattern, at + 1)) {
            const char after = readme[at + pattern.size()];
            listed = readme[at - 1] == ' ' && (after == ',' || after == ' ' || after == ';');
        }
        EXPECT_TRUE(listed) << pattern;
    }
}

TEST(TabOrderRules, ClassesAreLookedUpByNameThenByEnding) {
    EXPECT_FALSE(ControlClass("TPanel").TabStop);
    EXPECT_FALSE(ControlClass("tpanel").TabStop) << "letter case does not matter";
    EXPECT_TRUE(ControlClass("TEdit").TabStop);
    EXPECT_TRUE(ControlClass("TSomethingNew").TabStop);
    EXPECT_FALSE(ControlClass("TSomethingNew").Graphic);
    EXPECT_FALSE(ControlClass("TJvGroupBox").TabStop);
    EXPECT_FALSE(ControlClass("TsStatusBar").TabStop);
    EXPECT_FALSE(ControlClass("TTBDock").TabStop);
    EXPECT_FALSE(ControlClass("TDock97").TabStop) << "digits after the ending";
    EXPECT_TRUE(ControlClass("TDBRadioGroup").TabStop);
    EXPECT_TRUE(ControlClass("TJvRadioButton").RadioButton);
    EXPECT_TRUE(ControlClass("TLabel").Graphic);
    EXPECT_TRUE(ControlClass("TLabel").Label);
    EXPECT_TRUE(ControlClass("TcxLabel").Label);
    EXPECT_FALSE(ControlClass("TcxLabel").Graphic);
    EXPECT_TRUE(ControlClass("TBevel").Separator);
    EXPECT_TRUE(ControlClass("TImageList").Graphic);
    EXPECT_TRUE(ControlClass("Panel").TabStop) << "an ending needs a name before it";
    EXPECT_TRUE(ControlClass("").TabStop);
}

} // namespace
