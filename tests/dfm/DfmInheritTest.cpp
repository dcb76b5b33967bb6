/*
 * Checks how a parsed form is completed from its ancestor. A test parses DFM text, registers
 * ancestor texts in TAncestors, calls MergeAncestors and reads the merged tree. During the merge,
 * AncestorOf is asked for an inherited top-level object and for inline frames, and answers with a
 * pointer into a tree that TAncestors owns. Ancestors and Bases therefore have to be filled before
 * the merge. A parsed tree has a root above the form, which is why the tests start from its first
 * child.
 */
#include "dfm/DfmInherit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Ancestors by the class of their top-level object; an inherited top-level object names its
// ancestor through Bases.
class TAncestors : public TAncestorSource {
public:
    // The text needs at least one top-level object, because front() is called unchecked. Adding a
    // second text with the same class replaces the first tree, and pointers returned from it
    // earlier then dangle.
    void Add(const std::string& text) {
        auto root = ParseDfm(text);
        const std::string className(root->Children.front()->ClassName);
        FForms[className] = std::move(root);
    }
    // Notes the request, found or not, and then looks the ancestor up. The returned pointer stays
    // owned by FForms; null means that the ancestor is unknown.
    const TDfmObject* AncestorOf(const TDfmObject& node) override {
        Asked.emplace_back(node.Name);
        // A frame "inline fraHome: TfraAddress" is looked up under its own class, TfraAddress. A
        // form of class TfrmChild goes through Bases and is looked up as, say, TfrmBase. For a
        // class that was not registered, operator[] adds an empty entry.
        const std::string className(node.Kind == dokInline ? node.ClassName
                                                           : Bases[std::string(node.ClassName)]);
        const auto it = FForms.find(className);
        return it == FForms.end() ? nullptr : it->second->Children.front().get();
    }
    // Maps the class of an inherited form to the class of its ancestor.
    std::map<std::string, std::string> Bases;
    // Object names in the order of the calls, so that a test can check which objects were asked
    // for, and how often.
    std::vector<std::string> Asked;

private:
    std::map<std::string, TDfmTree> FForms;
};

// Looks at direct children only, so deeper objects take nested calls. When the name is missing the
// test is marked as failed and the parent is returned, since a reference has to refer to
// something; checks that follow then read the parent.
const TDfmObject& Child(const TDfmObject& node, const std::string& name) {
    for (const auto& child : node.Children)
        if (child->Name == name)
            return *child;
    ADD_FAILURE() << "no " << name << " in " << node.Name;
    return node;
}

// Keeps the order of the children, because the tests compare the order of siblings too.
std::vector<std::string> Names(const TDfmObject& node) {
    std::vector<std::string> names;
    for (const auto& child : node.Children)
        names.emplace_back(child->Name);
    return names;
}

const char* const Base = "object frmBase: TfrmBase\n" // 1
                         "  Caption = 'Base'\n"       // 2
                         "  Width = 300\n"            // 3
                         "  object pnl: TPanel\n"     // 4
                         "    Left = 0\n"             // 5
                         "    Top = 0\n"              // 6
                         "    TabOrder = 0\n"         // 7
                         "    object edA: TEdit\n"    // 8
                         "      Left = 8\n"           // 9
                         "      Top = 8\n"            // 10
                         "      TabOrder = 0\n"       // 11
                         "    end\n"                  // 12
                         "    object edB: TEdit\n"    // 13
                         "      Left = 8\n"           // 14
                         "      Top = 40\n"           // 15
                         "      TabOrder = 1\n"       // 16
                         "    end\n"                  // 17
                         "  end\n"                    // 18
                         "  object btnOk: TButton\n"  // 19
                         "    Left = 200\n"           // 20
                         "    Top = 200\n"            // 21
                         "    TabOrder = 1\n"         // 22
                         "  end\n"                    // 23
                         "end\n";

TEST(DfmInherit, CopyKeepsEverythingAndOwnsItself) {
    const auto root = ParseDfm(Base);
    const auto copy = CopyDfmTree(*root);
    EXPECT_EQ(copy->Parent, nullptr);
    const TDfmObject& form = *copy->Children.at(0);
    // The copied form has to point to the copied root. A parent pointer taken over from the source
    // would lead back into the other tree.
    EXPECT_EQ(form.Parent, copy.get());
    EXPECT_EQ(form.Name, "frmBase");
    EXPECT_EQ(form.GetStr("Caption", ""), "Base");
    EXPECT_EQ(Names(form), (std::vector<std::string>{"pnl", "btnOk"}));
    const TDfmObject& edB = Child(Child(form, "pnl"), "edB");
    EXPECT_EQ(edB.Line, 13);
    EXPECT_EQ(edB.GetInt("Top", 0), 40);
    EXPECT_EQ(edB.Parent->Name, "pnl");
    // Different addresses for the same object show that the nodes were duplicated and not shared.
    EXPECT_NE(&edB, &Child(Child(*root->Children[0], "pnl"), "edB"));
}

TEST(DfmInherit, CopyOutlivesItsSource) {
    auto root = ParseDfm("object F: TForm\n"
                         "  Caption = 'It''s here'\n"
                         "  object lb: TListBox\n"
                         "    Items.Strings = (\n"
                         "      'One'\n"
                         "      'Two')\n"
                         "  end\n"
                         "end\n");
    // Copies from the form downwards, so here the copy is the form itself and has no root above
    // it.
    const auto copy = CopyDfmTree(*root->Children.at(0));
    // The source is destroyed before the first check. A name, value or list item in the copy that
    // still referred to the source would now dangle.
    root.reset();
    EXPECT_EQ(copy->Name, "F");
    EXPECT_EQ(copy->ClassName, "TForm");
    EXPECT_EQ(copy->GetStr("Caption", ""), "It's here");
    const TDfmProp* items = copy->Children.at(0)->FindProp("Items.Strings");
    ASSERT_NE(items, nullptr);
    std::vector<std::pair<std::string, int64_t>> lines;
    for (const TDfmListItem& item : items->Items())
        lines.emplace_back(item.Text, item.Line);
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int64_t>>{{"One", 5}, {"Two", 6}}));
}

TEST(DfmInherit, FindsInheritedAndInlineObjects) {
    EXPECT_FALSE(HasInheritedObjects(*ParseDfm(Base)));
    EXPECT_TRUE(HasInheritedObjects(*ParseDfm("inherited F: TF\nend\n")));
    // The frame lies two levels below the form, so the search has to descend through ordinary
    // objects.
    EXPECT_TRUE(HasInheritedObjects(
        *ParseDfm("object F: TF\n  object P: TPanel\n    inline X: TFra\n    end\n  end\nend\n")));
}

TEST(DfmInherit, AnInheritedFormIsItsAncestorOverlaidByWhatItStores) {
    TAncestors ancestors;
    ancestors.Add(Base);
    // Connects the class of the parsed form with the class Base was registered under. Without this
    // entry no ancestor would be found.
    ancestors.Bases["TfrmChild"] = "TfrmBase";
    const auto root = ParseDfm("inherited frmChild: TfrmChild\n" // 1
                               "  Caption = 'Child'\n"           // 2
                               "  inherited pnl: TPanel\n"       // 3
                               "    inherited edB: TEdit\n"      // 4
                               "      Top = 70\n"                // 5
                               "    end\n"                       // 6
                               "    object edC: TEdit [2]\n"     // 7
                               "      Left = 8\n"                // 8
                               "      Top = 40\n"                // 9
                               "      TabOrder = 2\n"            // 10
                               "    end\n"                       // 11
                               "  end\n"                         // 12
                               "end\n");
    const auto merged = MergeAncestors(*root, ancestors);
    // Only the form is asked for. The nested inherited objects pnl and edB are found inside the
    // form's ancestor and need no lookup of their own.
    EXPECT_EQ(ancestors.Asked, std::vector<std::string>{"frmChild"});
    const TDfmObject& form = *merged->Children.at(0);
    EXPECT_EQ(form.Name, "frmChild");
    EXPECT_EQ(form.ClassName, "TfrmChild");
    EXPECT_EQ(form.Kind, dokInherited);
    EXPECT_TRUE(form.Resolved);
    // FromAncestor marks objects the file does not write. The form is written there, even though
    // part of its content is inherited.
    EXPECT_FALSE(form.FromAncestor);
    EXPECT_EQ(form.Line, 1);
    EXPECT_EQ(form.GetStr("Caption", ""), "Child") << "its own value replaces the ancestor's";
    EXPECT_EQ(form.GetInt("Width", 0), 300) << "what it does not store comes from the ancestor";
    // btnOk is not mentioned in the file but stays, in the ancestor's order.
    EXPECT_EQ(Names(form), (std::vector<std::string>{"pnl", "btnOk"}));

    const TDfmObject& pnl = Child(form, "pnl");
    EXPECT_TRUE(pnl.Resolved);
    EXPECT_EQ(pnl.Line, 3);
    // edC is written with index [2], which is also its place here when counting from zero, after
    // the two inherited children.
    EXPECT_EQ(Names(pnl), (std::vector<std::string>{"edA", "edB", "edC"}));
    const TDfmObject& edA = Child(pnl, "edA");
    EXPECT_TRUE(edA.FromAncestor);
    EXPECT_EQ(edA.Line, 3) << "the line of the nearest object written in the file";
    const TDfmObject& edB = Child(pnl, "edB");
    EXPECT_FALSE(edB.FromAncestor);
    EXPECT_EQ(edB.Line, 4);
    EXPECT_EQ(edB.GetInt("Top", 0), 70);
    EXPECT_EQ(edB.GetInt("Left", 0), 8);
    // Ancestor's value. The default of -1 cannot be mistaken for a stored tab order of 0 or 1.
    EXPECT_EQ(edB.GetInt("TabOrder", -1), 1);
    EXPECT_EQ(edB.ClassName, "TEdit");
    EXPECT_EQ(Child(pnl, "edC").Kind, dokObject);
    const TDfmObject& btnOk = Child(form, "btnOk");
    EXPECT_TRUE(btnOk.FromAncestor);
    EXPECT_EQ(btnOk.Line, 1);
    EXPECT_EQ(btnOk.Parent, &form);
    // The ancestor is not changed.
    EXPECT_EQ(root->Children[0]->Children.size(), 1u);
}

TEST(DfmInherit, TheLastOfARepeatedPropertyReplacesTheAncestorsValue) {
    TAncestors ancestors;
    ancestors.Add(Base);
    ancestors.Bases["TfrmChild"] = "TfrmBase";
    const auto merged = MergeAncestors(
        *ParseDfm("inherited frmChild: TfrmChild\n  Width = 1\n  Width = 2\n  Width = 3\nend\n"),
        ancestors);
    // The last value written counts: neither the ancestor's 300 nor the earlier 1 and 2 may show
    // through.
    EXPECT_EQ(merged->Children.at(0)->GetInt("Width", 0), 3);
}

TEST(DfmInherit, AnInheritedObjectMovedToAnotherParentLeavesItsOldPlace) {
    TAncestors ancestors;
    ancestors.Add(Base);
    ancestors.Bases["TfrmChild"] = "TfrmBase";
    // btnOk is written before pnl here, the reverse of the ancestor, and edB appears under a panel
    // that the ancestor does not have.
    const auto root = ParseDfm("inherited frmChild: TfrmChild\n"
                               "  inherited btnOk: TButton\n"
                               "  end\n"
                               "  inherited pnl: TPanel\n"
                               "    inherited edA: TEdit\n"
                               "    end\n"
                               "  end\n"
                               "  object pnlNew: TPanel\n"
                               "    inherited edB: TEdit\n"
                               "      Top = 5\n"
                               "    end\n"
                               "  end\n"
                               "end\n");
    const auto merged = MergeAncestors(*root, ancestors);
    const TDfmObject& form = *merged->Children.at(0);
    // The ancestor's order wins over the order in the file, and the new panel follows the
    // inherited objects.
    EXPECT_EQ(Names(form), (std::vector<std::string>{"pnl", "btnOk", "pnlNew"}));
    // edB must disappear from its old parent, or the merged form would hold two objects with the
    // same name.
    EXPECT_EQ(Names(Child(form, "pnl")), std::vector<std::string>{"edA"});
    EXPECT_EQ(Names(Child(form, "pnlNew")), std::vector<std::string>{"edB"});
    const TDfmObject& edB = Child(Child(form, "pnlNew"), "edB");
    // edB is resolved although its new parent has no counterpart in the ancestor, so the match
    // goes by the object and not by its place.
    EXPECT_TRUE(edB.Resolved);
    EXPECT_EQ(edB.GetInt("Top", 0), 5);
    EXPECT_EQ(edB.GetInt("Left", 0), 8);
}

TEST(DfmInherit, AMovedInheritedObjectIsFoundInTheWholeAncestor) {
    TAncestors ancestors;
    ancestors.Add(Base);
    ancestors.Bases["TfrmChild"] = "TfrmBase";
    // edA moved from pnl to the form itself.
    const auto root = ParseDfm("inherited frmChild: TfrmChild\n"
                               "  inherited edA: TEdit\n"
                               "    Left = 100\n"
                               "  end\n"
                               "end\n");
    const auto merged = MergeAncestors(*root, ancestors);
    const TDfmObject& form = *merged->Children.at(0);
    // The moved object comes after the children the form already had from its ancestor.
    EXPECT_EQ(Names(form), (std::vector<std::string>{"pnl", "btnOk", "edA"}));
    // pnl is not mentioned in the file at all and still loses edA.
    EXPECT_EQ(Names(Child(form, "pnl")), std::vector<std::string>{"edB"});
    const TDfmObject& edA = Child(form, "edA");
    EXPECT_EQ(edA.GetInt("Left", 0), 100);
    // Top is stored only in the ancestor, under pnl. The value 8 shows that edA was found there
    // and not just searched for among the form's direct children.
    EXPECT_EQ(edA.GetInt("Top", 0), 8);
    EXPECT_EQ(edA.Parent, &form);
}

TEST(DfmInherit, FramesAreMergedWhereverTheyArePlaced) {
    TAncestors ancestors;
    ancestors.Add("object fraAddress: TfraAddress\n"
                  "  Width = 320\n"
                  "  object edStreet: TEdit\n"
                  "    Top = 8\n"
                  "    TabOrder = 0\n"
                  "  end\n"
                  "end\n");
    // The form is a plain object, so its own class needs no ancestor; the two frames inside the
    // panel do. The class of the second one is not registered.
    const auto root = ParseDfm("object frmMain: TfrmMain\n"
                               "  object pnl: TPanel\n"
                               "    inline fraHome: TfraAddress\n"
                               "      Left = 10\n"
                               "      inherited edStreet: TEdit\n"
                               "        TabOrder = 3\n"
                               "      end\n"
                               "    end\n"
                               "    inline fraWork: TfraUnknown\n"
                               "      inherited edStreet: TEdit\n"
                               "      end\n"
                               "    end\n"
                               "  end\n"
                               "end\n");
    const auto merged = MergeAncestors(*root, ancestors);
    EXPECT_EQ(ancestors.Asked, (std::vector<std::string>{"fraHome", "fraWork"}))
        << "an object top-level form is not inherited";
    const TDfmObject& pnl = Child(*merged->Children[0], "pnl");
    const TDfmObject& home = Child(pnl, "fraHome");
    EXPECT_EQ(home.Kind, dokInline);
    EXPECT_TRUE(home.Resolved);
    EXPECT_EQ(home.GetInt("Width", 0), 320);
    EXPECT_EQ(home.GetInt("Left", 0), 10);
    // The file's TabOrder of 3 replaces the frame's 0, while Top, which the file leaves out, stays
    // at 8.
    EXPECT_EQ(Child(home, "edStreet").GetInt("TabOrder", 0), 3);
    EXPECT_EQ(Child(home, "edStreet").GetInt("Top", 0), 8);
    const TDfmObject& work = Child(pnl, "fraWork");
    // Without an ancestor the frame is marked as unresolved, but it keeps the children written in
    // the file.
    EXPECT_FALSE(work.Resolved);
    EXPECT_EQ(Names(work), std::vector<std::string>{"edStreet"});
}

TEST(DfmInherit, AnAncestorThatIsIncompleteItselfLeavesTheMergeUnresolved) {
    TAncestors ancestors;
    // The ancestor is inherited from a form nobody knows.
    ancestors.Add("inherited frmMiddle: TfrmMiddle\n  Caption = 'M'\nend\n");
    // The direct ancestor is found. The chain breaks one step higher, because TfrmMiddle is itself
    // inherited and has no entry in Bases.
    ancestors.Bases["TfrmChild"] = "TfrmMiddle";
    const auto merged =
        MergeAncestors(*ParseDfm("inherited frmChild: TfrmChild\nend\n"), ancestors);
    // What the middle form stores is still merged, as the caption shows. Resolved is false because
    // properties or objects from further up may be absent.
    EXPECT_FALSE(merged->Children[0]->Resolved);
    EXPECT_EQ(merged->Children[0]->GetStr("Caption", ""), "M");
}

TEST(DfmInherit, ACollectionWrittenInTheFileReplacesTheAncestorsItems) {
    TAncestors ancestors;
    ancestors.Add("object frmBase: TfrmBase\n"
                  "  object grd: TDBGrid\n"
                  "    Columns = <\n"
                  "      item\n        FieldName = 'A'\n      end\n"
                  "      item\n        FieldName = 'B'\n      end>\n"
                  "  end\n"
                  "end\n");
    ancestors.Bases["TfrmChild"] = "TfrmBase";
    const auto merged = MergeAncestors(*ParseDfm("inherited frmChild: TfrmChild\n"
                                                 "  inherited grd: TDBGrid\n"
                                                 "    Columns = <\n"
                                                 "      item\n        FieldName = 'C'\n      end>\n"
                                                 "  end\n"
                                                 "end\n"),
                                       ancestors);
    const TDfmObject& grd = Child(*merged->Children[0], "grd");
    // Collection items are children of the grid and carry no names to match them by. The file's
    // list therefore replaces the ancestor's: one item, not the three that appending would give.
    // The ASSERT also stops the test before an empty list is indexed.
    ASSERT_EQ(grd.Children.size(), 1u);
    EXPECT_EQ(grd.Children[0]->GetStr("FieldName", ""), "C");
}

} // namespace
