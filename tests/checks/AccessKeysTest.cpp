#include "checks/AccessKeys.h"

#include "TestUtil.h"
#include "dfm/DfmInherit.h"
#include "dfm/DfmParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string FixturePath(const std::string& name) {
    return std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/keys/" + name;
}

// "CODE line: message", the finding's code and place with what it says.
std::vector<std::string> Seen(const TFindingList& findings) {
    std::vector<std::string> seen;
    for (int i = 0; i < findings.Count(); ++i) {
        const TFinding& f = findings.Items(i);
        EXPECT_EQ(f.Category, fcKeys);
        seen.push_back(std::string(RuleCode(f.Rule)) + " " + std::to_string(f.Line) + ": " +
                       f.Message);
    }
    return seen;
}

TFindingList CheckText(const std::string& text, TAncestorSource* ancestors = nullptr) {
    const TDfmTree root = ParseDfm(text);
    TFindingList findings;
    CheckAccessKeys(*root, "f.dfm", findings, ancestors);
    return findings;
}

std::vector<std::string> Check(const std::string& text) {
    return Seen(CheckText(text));
}

// A form around body, each line of body indented as a child of the form.
std::string Form(const std::string& body, const std::string& formProps = "") {
    return "object frmTest: TfrmTest\n" + formProps + body + "end\n";
}

std::string Control(const std::string& name, const std::string& className, const std::string& props,
                    const std::string& children = "") {
    return "object " + name + ": " + className + "\n" + props + children + "end\n";
}

std::string Caption(const std::string& caption) {
    return "Caption = '" + caption + "'\n";
}

using Findings = std::vector<std::string>;

TEST(AccessKeysTest, ControlsOnOneKeyAreReportedWithTheFreeLettersOfEachCaption) {
    const TFindingList findings =
        CheckText(Form(Control("btnSave", "TButton", Caption("&Save")) +
                       Control("chkShow", "TCheckBox", Caption("&Show all")) +
                       Control("btnSearch", "TBitBtn", Caption("S&earch")) +
                       Control("grpSize", "TGroupBox", Caption("&sizes"))));
    ASSERT_EQ(Seen(findings),
              (Findings{"QM4001 2: Access key S is used 3 times: btnSave, chkShow, grpSize"}));
    EXPECT_EQ(findings.Items(0).Severity, fsWarning);
    EXPECT_EQ(findings.Items(0).Context, "frmTest: TfrmTest");
    EXPECT_EQ(findings.Items(0).Details,
              "Controls on this key, with the letters of their captions that no other control "
              "within reach takes:\n"
              "  btnSave \"Save\": free letters A, V\n"
              "  chkShow \"Show all\": free letters H, O, W, A, L\n"
              "  grpSize \"sizes\": free letters I, Z\n"
              "Give each control a letter of its own.");
}

TEST(AccessKeysTest, KeysAreCharactersAfterASingleAmpersandInAnyLetterCase) {
    struct TCase {
        const char* First;
        const char* Second;
        bool Clash;
    };
    const TCase cases[] = {
        {"&Open", "&open", true},       {"&\xc3\xa9t\xc3\xa9", "&\xc3\x89t\xc3\xa9", true},
        {"&&Open", "&Open", false},     {"R&&D", "&Run", false},
        {"Save && &Run", "&Run", true}, {"&", "& Run", false},
        {"&1st", "&1", true},           {"&Open", "Open", false},
    };
    for (const TCase& c : cases) {
        const Findings seen = Check(Form(Control("btnA", "TButton", Caption(c.First)) +
                                         Control("btnB", "TButton", Caption(c.Second))));
        EXPECT_EQ(seen.size(), c.Clash ? 1u : 0u) << c.First << " / " << c.Second;
    }
}

TEST(AccessKeysTest, EachTabSheetIsApartButSharesTheKeysAroundIt) {
    const std::string sheets =
        Control("tsGeneral", "TTabSheet", Caption("&General"),
                Control("lblName", "TLabel", Caption("&Name:") + "FocusControl = edName\n") +
                    Control("edName", "TEdit", "TabOrder = 0\n")) +
        Control("tsExtra", "TTabSheet", Caption("E&xtra"),
                Control("btnNew", "TButton", Caption("&New")) +
                    Control("btnHelp2", "TButton", Caption("&Help"))) +
        Control("tsHidden", "TTabSheet", Caption("&Hidden") + "TabVisible = False\n",
                Control("btnGo2", "TButton", Caption("&Go")));
    const Findings seen = Check(Form(Control("pcMain", "TPageControl", "", sheets) +
                                     Control("btnGo", "TButton", Caption("&Go")) +
                                     Control("btnHelp", "TButton", Caption("&Help"))));
    // Name and New never show at once; the sheet's tab and the Go button do, and so do the
    // controls of a sheet and those outside the page control.
    EXPECT_EQ(seen, (Findings{"QM4001 3: Access key G is used 2 times: tsGeneral, btnGo",
                              "QM4001 18: Access key H is used 2 times: btnHelp2, btnHelp"}));
}

TEST(AccessKeysTest, HiddenControlsAndNonVisualComponentsReachNothing) {
    const std::string actions =
        Control("actSave", "TAction", Caption("&Save")) +
        Control("actSearch", "TAction", Caption("&Search")) +
        Control("actHidden", "TAction", Caption("&Search again") + "Visible = False\n");
    const Findings seen =
        Check(Form(Control("alMain", "TActionList", "", actions) +
                   Control("ilMain", "TImageList", Caption("&Stray")) +
                   Control("btnSave", "TButton", "Action = actSave\n") +
                   Control("btnStop", "TButton", Caption("&Stop") + "Visible = False\n") +
                   Control("pnlHidden", "TPanel", "Visible = False\n",
                           Control("btnStart", "TButton", Caption("&Start"))) +
                   Control("btnAgain", "TButton", "Action = actHidden\n") +
                   Control("btnSearch", "TButton", "Action = actSearch\n")));
    EXPECT_EQ(seen, (Findings{"QM4001 17: Access key S is used 2 times: btnSave, btnSearch"}));
}

TEST(AccessKeysTest, EachMenuLevelIsApart) {
    const std::string fileItems = Control("miOpen", "TMenuItem", Caption("&Open")) +
                                  Control("miOptions", "TMenuItem", Caption("&Options")) +
                                  Control("miSep", "TMenuItem", Caption("-")) +
                                  Control("miExit", "TMenuItem", "Action = actExit\n");
    const std::string editItems = Control("miOpenLink", "TMenuItem", Caption("&Open link"));
    const std::string menu =
        Control("miFile", "TMenuItem", Caption("&File"), fileItems) +
        Control("miEdit", "TMenuItem", Caption("&Edit"), editItems) +
        Control("miFormat", "TMenuItem", Caption("&Format")) +
        Control("miExtras", "TMenuItem", Caption("E&xtras") + "Visible = False\n",
                Control("miX", "TMenuItem", Caption("&Xray")));
    const std::string popup = Control("miCopy", "TMenuItem", Caption("&Copy")) +
                              Control("miCut", "TMenuItem", Caption("&Cut"));
    const TFindingList findings = CheckText(
        Form(Control("alMain", "TActionList", "", Control("actExit", "TAction", Caption("E&xit"))) +
             Control("mmMain", "TMainMenu", "", menu) + Control("pmList", "TPopupMenu", "", popup) +
             Control("btnFind", "TButton", Caption("&Find")) +
             Control("btnExit", "TButton", Caption("E&xit"))));
    EXPECT_EQ(Seen(findings),
              (Findings{"QM4001 8: Access key F is used 2 times: miFile, miFormat",
                        "QM4001 10: Access key O is used 2 times: miOpen, miOptions",
                        "QM4001 41: Access key C is used 2 times: miCopy, miCut"}));
    // VCL may move a menu's clashing keys itself, to letters nobody chose.
    EXPECT_NE(findings.Items(0).Details.find("AutoHotkeys"), std::string::npos);
}

TEST(AccessKeysTest, LabelsWhoseKeyLeadsNowhere) {
    const std::string targets = Control("edName", "TEdit", "TabOrder = 0\n") +
                                Control("edNoTab", "TEdit", "TabStop = False\nTabOrder = 1\n") +
                                Control("edOff", "TEdit", "Enabled = False\nTabOrder = 2\n") +
                                Control("edGone", "TEdit", "Visible = False\nTabOrder = 3\n") +
                                Control("pnlBox", "TPanel", "TabOrder = 4\n") +
                                Control("imgLogo", "TImage", "");
    auto label = [](const std::string& name, const std::string& props) {
        return Control(name, "TLabel", Caption("&" + name) + props);
    };
    const Findings seen = Check(Form(
        targets + label("aGood", "FocusControl = edName\n") +
        label("bNoTabStop", "FocusControl = edNoTab\n") + label("cNone", "") +
        label("dTypo", "FocusControl = edNmae\n") + label("eDisabled", "FocusControl = edOff\n") +
        label("fHidden", "FocusControl = edGone\n") + label("gPanel", "FocusControl = pnlBox\n") +
        label("hLabel", "FocusControl = aGood\n") + label("iImage", "FocusControl = imgLogo\n") +
        label("jOtherForm", "FocusControl = frmMain.edName\n") +
        label("kPlain", "ShowAccelChar = False\n") + label("lOff", "Enabled = False\n") +
        Control("stStatic", "TStaticText", Caption("&Status"))));
    EXPECT_EQ(seen,
              (Findings{"QM4002 30: Access key C of cNone leads nowhere: no FocusControl",
                        "QM4002 33: Access key D of dTypo leads nowhere: FocusControl edNmae "
                        "names no component of the form",
                        "QM4002 37: Access key E of eDisabled leads nowhere: FocusControl edOff: "
                        "it is disabled (Enabled = False)",
                        "QM4002 41: Access key F of fHidden leads nowhere: FocusControl edGone: "
                        "it is hidden (Visible = False)",
                        "QM4002 45: Access key G of gPanel leads nowhere: FocusControl pnlBox: a "
                        "TPanel cannot take the focus",
                        "QM4002 49: Access key H of hLabel leads nowhere: FocusControl aGood: it "
                        "is a label (TLabel)",
                        "QM4002 53: Access key I of iImage leads nowhere: FocusControl imgLogo: a "
                        "TImage has no window to take the focus",
                        "QM4002 69: Access key S of stStatic leads nowhere: no FocusControl"}));
}

TEST(AccessKeysTest, DefaultAndCancelButtonsShownAtOnce) {
    auto button = [](const std::string& name, const std::string& props) {
        return Control(name, "TButton", Caption(name) + props);
    };
    const std::string sheets =
        Control("tsOne", "TTabSheet", "", button("btnApply1", "Default = True\n")) +
        Control("tsTwo", "TTabSheet", "", button("btnApply2", "Default = True\n"));
    const TFindingList findings = CheckText(
        Form(Control("pcMain", "TPageControl", "", sheets) + button("btnOk", "Default = True\n") +
             button("btnHiddenOk", "Default = True\nVisible = False\n") +
             button("btnCancel", "Cancel = True\n") + button("btnClose", "Cancel = True\n")));
    EXPECT_EQ(Seen(findings), (Findings{"QM4003 4: 2 default buttons: btnApply1, btnOk",
                                        "QM4003 10: 2 default buttons: btnApply2, btnOk",
                                        "QM4004 25: 2 cancel buttons: btnCancel, btnClose"}));
    EXPECT_EQ(findings.Items(0).Severity, fsError);
    EXPECT_EQ(findings.Items(0).Context, "tsOne: TTabSheet");
}

TEST(AccessKeysTest, ADialogWithAnOkButtonWantsADefaultButton) {
    const std::string ok = Control("btnOk", "TButton", Caption("OK") + "ModalResult = 1\n");
    const std::string dialog = "BorderStyle = bsDialog\n";
    EXPECT_EQ(Check(Form(ok, dialog)),
              (Findings{"QM4005 3: Dialog has an OK button (btnOk) but no default button"}));
    EXPECT_EQ(Check(Form(Control("btnYes", "TButton", "ModalResult = mrOk\n"), dialog)).size(), 1u);
    EXPECT_EQ(Check(Form(ok)), Findings{});
    EXPECT_EQ(Check(Form(ok + Control("btnGo", "TButton", "Default = True\n"), dialog)),
              Findings{});
    EXPECT_EQ(Check(Form(Control("btnCancel", "TButton", "ModalResult = 2\n"), dialog)),
              Findings{});
}

TEST(AccessKeysTest, AKeyOnAControlThatCannotTakeTheFocusDoesNothing) {
    const TFindingList findings = CheckText(Form(
        Control("pnlOptions", "TPanel", Caption("&Options")) +
        Control("pnlFocus", "TPanel", Caption("&Focus") + "TabStop = True\n") +
        Control("pnlRnD", "TPanel", Caption("R&&D")) +
        Control("grpOptions", "TGroupBox", Caption("O&ptions")) +
        Control("sbBar", "TStatusBar", Caption("&Ready")) +
        Control("tbTools", "TToolBar", "ShowCaptions = True\n",
                Control("tbOpen", "TToolButton", Caption("&Open"))) +
        Control("tbIcons", "TToolBar", "", Control("tbOpen2", "TToolButton", Caption("&Open")))));
    EXPECT_EQ(Seen(findings),
              (Findings{"QM4006 2: Access key O of pnlOptions does nothing: a TPanel cannot take "
                        "the focus",
                        "QM4006 15: Access key R of sbBar does nothing: a TStatusBar cannot take "
                        "the focus"}));
    EXPECT_EQ(findings.Items(0).Severity, fsInfo);
}

TEST(AccessKeysTest, TheLabelOfALabelledEditHasAKey) {
    EXPECT_EQ(Check(Form(Control("edName", "TLabeledEdit", "EditLabel.Caption = '&Name'\n") +
                         Control("btnNew", "TButton", Caption("&New")))),
              (Findings{"QM4001 2: Access key N is used 2 times: edName.EditLabel, btnNew"}));
}

// Ancestors by class name, from fixture files.
class TFixtureAncestors : public TAncestorSource {
public:
    TFixtureAncestors() {
        Add("TfrmBaseDialog", "base_dialog.dfm");
        Add("TfraAddress", "address_frame.dfm");
    }
    const TDfmObject* AncestorOf(const TDfmObject& node) override {
        const std::string className =
            node.Kind == dokInline ? std::string(node.ClassName) : "TfrmBaseDialog";
        const auto it = FRoots.find(className);
        return it == FRoots.end() ? nullptr : it->second->Children.front().get();
    }

private:
    void Add(const std::string& className, const std::string& file) {
        FRoots[className] = ParseDfm(ReadTestFile(FixturePath(file)));
    }
    std::map<std::string, TDfmTree> FRoots;
};

TEST(AccessKeysTest, AnInheritedFormIsJudgedMergedAndLeavesItsAncestorsFindingsToIt) {
    TFixtureAncestors ancestors;
    EXPECT_EQ(Seen(CheckText(ReadTestFile(FixturePath("base_dialog.dfm")), &ancestors)),
              (Findings{"QM4001 9: Access key O is used 2 times: btnOk, btnOptions",
                        "QM4002 4: Access key N of lblNote leads nowhere: no FocusControl"}));
    // Its Cancel button with the ancestor's is new; the clash on O and the label are the
    // ancestor's, though the form moves the OK button.
    EXPECT_EQ(Seen(CheckText(ReadTestFile(FixturePath("order_dialog.dfm")), &ancestors)),
              (Findings{"QM4004 1: 2 cancel buttons: btnCancel, btnClose"}));
    // Without its ancestor the form's own objects are judged, and a name it does not hold
    // may be the ancestor's.
    EXPECT_EQ(Check(ReadTestFile(FixturePath("order_dialog.dfm"))), Findings{});
}

TEST(AccessKeysTest, AFrameKeepsItsOwnFindingsAndTwoOfItClashOnTheForm) {
    TFixtureAncestors ancestors;
    const std::string frame = ReadTestFile(FixturePath("address_frame.dfm"));
    EXPECT_EQ(Seen(CheckText(frame, &ancestors)),
              (Findings{"QM4001 2: Access key S is used 2 times: lblStreet, btnSearch"}));
    const std::string once = "object frmOne: TfrmOne\n"
                             "  inline fraHome: TfraAddress\n"
                             "    TabOrder = 0\n"
                             "  end\n"
                             "end\n";
    EXPECT_EQ(Seen(CheckText(once, &ancestors)), Findings{});
    EXPECT_EQ(Seen(CheckText(ReadTestFile(FixturePath("customer.dfm")), &ancestors)),
              (Findings{"QM4001 3: Access key S is used 3 times: lblStreet, btnSearch, lblStreet",
                        "QM4001 12: Access key L is used 2 times: btnSearch, btnLoad"}));
}

} // namespace
