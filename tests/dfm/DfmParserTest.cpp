/*
 * Checks that ParseDfm turns the text of a Delphi form into a tree of objects, properties, list
 * strings and collection items, and that lookups, source positions and the test for binary content
 * give the expected results. Tables of short texts are run through small helpers, which wrap an
 * assignment in a one-object form or turn a parse error into its message. References into a tree
 * are good only while the tree lives, so the tests keep it in a local. The last tests read larger
 * forms from fixture files, and the line numbers they expect are tied to those files.
 */
#include "dfm/DfmParser.h"
#include "core/TextUtil.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

namespace {

// Gives "(parsed)" when no error is thrown, so a case that parses against expectation fails with a
// readable difference. An exception of another type is not caught here and fails the test itself.
std::string ParseErrorOf(std::string_view text) {
    try {
        ParseDfm(text);
    } catch (const EDfmParseError& e) {
        return e.what();
    }
    return "(parsed)";
}

// The count is checked with EXPECT because ASSERT needs a function that returns void. With no
// child at all, at(0) then throws instead of reading past the end. The reference is good only as
// long as the tree under root.
const TDfmObject& OnlyForm(const TDfmObject& root) {
    EXPECT_EQ(root.Children.size(), 1u);
    return *root.Children.at(0);
}

// The single property of a form "object F: T / Name = value / end", with the tree that keeps its
// strings.
struct TOneProp {
    TDfmTree Root;
    // Looks the property up anew on each call, through the tree that this struct owns. The result
    // must not be used after the struct is gone.
    const TDfmProp& Prop() const { return OnlyForm(*Root).Props.at(0); }
};
TOneProp PropOf(const std::string& assignment) {
    TOneProp parsed{ParseDfm("object F: T\n" + assignment + "\nend\n")};
    EXPECT_EQ(OnlyForm(*parsed.Root).Props.size(), 1u) << assignment;
    return parsed;
}

using TItemLines = std::vector<std::pair<std::string, int64_t>>;
// Copies each text into a string of its own, so the result can be compared in one step and does
// not depend on the tree.
TItemLines ItemLines(const TDfmProp& prop) {
    TItemLines result;
    for (const TDfmListItem& item : prop.Items())
        result.emplace_back(item.Text, item.Line);
    return result;
}

std::string Fixture(const std::string& name) {
    return ReadTestFile(std::string(QM_SOURCE_DIR) + "/tests/fixtures/dfm/" + name);
}

// Name=Value of each property of the only form of text, in order.
std::vector<std::string> PropsOf(const std::string& properties) {
    // The loop walks a reference into the tree, so the tree needs a name: a temporary in the loop
    // header could be gone before the first pass.
    const auto root = ParseDfm("object F: T\n" + properties + "\nend\n");
    std::vector<std::string> props;
    for (const TDfmProp& prop : OnlyForm(*root).Props) {
        const std::string value(prop.Value);
        // Only string values get quotes, which lets the expectations tell z='s' from a bare z=s.
        props.push_back(std::string(prop.Name) + "=" +
                        (prop.Kind == pkString ? "'" + value + "'" : value));
    }
    return props;
}

// A lookup finds the first of a name and an ancestor's value gives way to the last, so the
// repetitions between them, of values that hold no text, are not kept.
TEST(DfmParser, RepeatedPropertiesKeepTheFirstAndTheLastOfTheirName) {
    // In "a=1 b=2 a=3 b=4 a=5" the value a=3 is stored third, and a=5 later takes that place, so
    // it stands before b=4. Names match in any case but keep their spelling, as Z=1 and Z=3 show.
    // Strings, lists, sets and binary blocks between the first and the last are kept: with z=1
    // z='s' z=2 z=3 only z=2 gives way.
    const struct {
        std::string Properties;
        std::vector<std::string> Kept;
    } cases[] = {
        {"z=1z=2z=3z=4", {"z=1", "z=4"}},
        {"Z=1 z=2 Z=3", {"Z=1", "Z=3"}},
        {"a=1 b=2 a=3 b=4 a=5", {"a=1", "b=2", "a=5", "b=4"}},
        {"z=1 z='s' z=2 z=3", {"z=1", "z='s'", "z=3"}},
        {"z='s' z='s' z='t'", {"z='s'", "z='s'", "z='t'"}},
        {"z=[a] z={00} z=(1) z=x", {"z=[a]", "z={binary}", "z=", "z=x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PropsOf(c.Properties), c.Kept) << c.Properties;

    // Past the few properties of an ordinary control they are found by a hash of their name.
    std::string many;
    // Forty different names p0 to p39 fill places 0 to 39. P5=1 then opens place 40, p5=2 and p5=3
    // replace it there together with its spelling, and p39=1 takes place 41, which makes 42 in
    // all.
    for (int i = 0; i < 40; ++i)
        many += "p" + std::to_string(i) + "=0 ";
    const std::vector<std::string> kept = PropsOf(many + "P5=1 p5=2 p39=1 p5=3");
    // Has to stop the test on failure, since the lines below index up to 41.
    ASSERT_EQ(kept.size(), 42u);
    EXPECT_EQ(kept[5], "p5=0");
    EXPECT_EQ(kept[40], "p5=3");
    EXPECT_EQ(kept[41], "p39=1");
}

TEST(DfmParser, BuildsTheTreeUnderASyntheticRoot) {
    const auto root = ParseDfm("object Form1: TForm1\n"
                               "  Left = 8\n"
                               "  object Panel1: TPanel\n"
                               "    Caption = 'x'\n"
                               "    object Edit1: TEdit\n"
                               "    end\n"
                               "  end\n"
                               "  Top = 9\n"
                               "end\n");
    EXPECT_EQ(root->Name, "");
    EXPECT_EQ(root->ClassName, "");
    EXPECT_EQ(root->Line, 0);
    EXPECT_EQ(root->Parent, nullptr);
    EXPECT_TRUE(root->Props.empty());

    const TDfmObject& form = OnlyForm(*root);
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.Line, 1);
    EXPECT_EQ(form.Parent, root.get());
    // Top is written after the nested panel has ended. It must still land in the form's own
    // properties, as the second one, and not in those of the panel.
    ASSERT_EQ(form.Props.size(), 2u);
    EXPECT_EQ(form.Props[0].Name, "Left");
    EXPECT_EQ(form.Props[0].Line, 2);
    EXPECT_EQ(form.Props[1].Name, "Top");
    EXPECT_EQ(form.Props[1].Line, 8);

    ASSERT_EQ(form.Children.size(), 1u);
    const TDfmObject& panel = *form.Children[0];
    EXPECT_EQ(panel.Name, "Panel1");
    EXPECT_EQ(panel.Line, 3);
    EXPECT_EQ(panel.Parent, &form);
    EXPECT_FALSE(panel.IsCollectionItem);
    ASSERT_EQ(panel.Children.size(), 1u);
    EXPECT_EQ(panel.Children[0]->Name, "Edit1");
    EXPECT_EQ(panel.Children[0]->Line, 5);
    EXPECT_EQ(panel.Children[0]->Parent, &panel);
}

TEST(DfmParser, ReportsEachSyntaxErrorWithItsLine) {
    const struct {
        std::string_view Text;
        std::string Error;
    } cases[] = {
        {"", "line 1: \"object\" expected"},
        {" \n\t\n ", "line 3: \"object\" expected"},
        {"Form1: TForm1\nend", "line 1: \"object\" expected"},
        {"'object'", "line 1: \"object\" expected"},
        {"object F: T\n  Left = 1\n", "line 3: unexpected end of file (missing \"end\")"},
        {"object F: T\n  = 1\nend", "line 2: identifier expected, got \"=\""},
        {"object F: T\n  42 = 1\nend", "line 2: identifier expected, got \"42\""},
        {"object 5: T\nend", "line 1: object name expected"},
        {"inherited\n'x'\nend", "line 2: object name expected"},
        {"object F:\n  5\nend", "line 2: class name expected"},
        {"object F: T\n  Left 5\nend", "line 2: \"=\" expected after property Left"},
        {"object F: T\n  Left =", "line 2: unexpected end of file in property value"},
        {"object F: T\n  Caption = 'a' + b\nend", "line 2: string expected after +"},
        {"object F: T\n  Caption = 'a' +\nend", "line 3: string expected after +"},
        {"object F: T\n  Items = ('a'\n", "line 3: unterminated list"},
        {"object F: T\n  Anchors = [akLeft\n", "line 3: unterminated set"},
        {"object F: T\n  Cols = <item end\n", "line 3: unterminated collection"},
        {"object F: T\n  Cols = <item Width = 1\n",
         "line 3: unexpected end of file (missing \"end\")"},
        {"object F: T\n  Caption = 'abc\nend", "line 2: unterminated string"},
        {"object F: T\nend\nStray", "line 3: \"=\" expected after property Stray"},
        {"object F: T\nend\n'x'", "line 3: identifier expected, got \"x\""},
        {"object F: T\nend\n)", "line 3: identifier expected, got \")\""},
        // A list inside a list ends at the first ")".
        {"object F: T\n  L = (('a') 'b')\nend", "line 2: identifier expected, got \"b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseErrorOf(c.Text), c.Error) << c.Text;
}

TEST(DfmParser, ErrorCarriesItsLineField) {
    try {
        ParseDfm("object F: T\n\n  Left 5\nend");
        FAIL() << "parsed";
    } catch (const EDfmParseError& e) {
        EXPECT_EQ(e.Line, 3);
    }
}

TEST(DfmParser, ErrorsPointAtTheHeaderTheyNameOnTheirLineOrElseAtTheToken) {
    const struct {
        std::string_view Text;
        int Line;
        int Column;
    } cases[] = {
        {"object F: T\n  Left 5\nend", 2, 3},
        {"object F: T\n\t\xC3\x84h Top\nend", 2, 2},
        {"  object 5: T\nend", 1, 3},
        {"object F:\n  5\nend", 2, 3},
        {"object F: T\n  Caption = '\xC3\xA4' + b\nend", 2, 19},
        {"object F: T\n  Left =", 2, 9},
    };
    for (const auto& c : cases) {
        try {
            ParseDfm(c.Text);
            // Notes the failure and goes on with the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "parsed: " << c.Text;
        } catch (const EDfmParseError& e) {
            EXPECT_EQ(e.Line, c.Line) << c.Text;
            EXPECT_EQ(e.Column, c.Column) << c.Text;
        }
    }
}

TEST(DfmParser, ObjectsKnowTheColumnOfTheirKeyword) {
    const auto root = ParseDfm("object F: T\n  object A: TB\n  end\n\tinline B\n\tend\nend\n");
    const TDfmObject& form = OnlyForm(*root);
    // The column is that of the keyword and not of the name after it: "  object A" gives 3,
    // although A itself stands at column 10.
    EXPECT_EQ(form.Column, 1);
    EXPECT_EQ(form.Children.at(0)->Column, 3);
    EXPECT_EQ(form.Children.at(1)->Column, 2) << "a tab is one column";
}

// Each decoded byte of a string value is found where the text writes it: quoted runs byte for
// byte, a doubled quote at its first quote, a character code at its "#", strings joined with "+"
// on their own lines, a value on the line after its name.
TEST(DfmParser, PlacesTheBytesOfAStringValueInTheText) {
    // The literals are split after \x9C and \x9F because a hex escape takes in every hex digit
    // that follows, and the letters b and e are such digits.
    const std::string text = "object F: T\n"
                             "  Caption = 'It''s'#13#10'\xC3\x9C"
                             "ber' +\n"
                             "    ' stra\xC3\x9F"
                             "e'\n"
                             "  Hint = #220'ber'\n"
                             "  HelpKeyword =\n"
                             "    'below'\n"
                             "end\n";
    const auto root = ParseDfm(text);
    const TDfmProp& caption = OnlyForm(*root).Props.at(0);
    const TDfmProp& hint = OnlyForm(*root).Props.at(1);
    const TDfmProp& keyword = OnlyForm(*root).Props.at(2);
    // The offsets in the table below count the bytes of exactly this value, so nothing after it
    // makes sense if the decoding differs. The letter written as \xC3\x9C fills offsets 6 and 7,
    // which puts the b after it at 8.
    ASSERT_EQ(caption.Value, "It's\r\n\xC3\x9C"
                             "ber stra\xC3\x9F"
                             "e");
    // Offset 2 of the caption is the single quote decoded from the doubled one at columns 16 and
    // 17, so it is placed at 16 and the s after it at 18. In the hint, #220 becomes two bytes but
    // takes four columns, from 10 to 13. The quote is at 14, so offset 2 is the b at column 15.
    const struct {
        const TDfmProp* Prop;
        size_t Offset;
        int Line;
        int Column;
    } cases[] = {
        {&caption, 0, 2, 14}, {&caption, 2, 2, 16}, {&caption, 3, 2, 18}, {&caption, 4, 2, 20},
        {&caption, 5, 2, 23}, {&caption, 6, 2, 27}, {&caption, 8, 2, 28}, {&caption, 11, 3, 6},
        {&caption, 12, 3, 7}, {&hint, 0, 4, 10},    {&hint, 2, 4, 15},    {&keyword, 0, 6, 6},
        {&keyword, 4, 6, 10},
    };
    for (const auto& c : cases) {
        // The search takes two steps: the first finds where the value starts in the text, the
        // second walks from there over as many decoded bytes as the offset says. The line goes
        // along with the position because the value may run over several lines.
        const TDfmTextPlace value = StringValuePlace(text, *c.Prop);
        const TDfmTextPlace place = PlaceInStringValue(text, value.Pos, value.Line, c.Offset);
        EXPECT_EQ(place.Line, c.Line) << c.Prop->Name << " " << c.Offset;
        EXPECT_EQ(ColumnAt(text, place.Pos), c.Column) << c.Prop->Name << " " << c.Offset;
    }
    // In a text that is not the one parsed, the value is placed at its name.
    const TDfmTextPlace elsewhere = StringValuePlace("", keyword);
    EXPECT_EQ(elsewhere.Line, 5);
    EXPECT_EQ(elsewhere.Pos, keyword.Pos);
}

TEST(DfmParser, ReadsEveryFormOfObjectHeader) {
    const auto root = ParseDfm("inherited Form2: TForm2\n"
                               "  inherited Panel1\n"
                               "  end\n"
                               "  inline Frame1\n"
                               "  end\n"
                               "  inherited Panel2: TPanel [2]\n"
                               "  end\n"
                               "  inherited Button1 [3]\n"
                               "  end\n"
                               "  object Panel3\n"
                               "  end\n"
                               "  object TPage [0]\n"
                               "    Caption = 'p'\n"
                               "  end\n"
                               "  object Артикул: TLabel\n"
                               "  end\n"
                               "end\n");
    const TDfmObject& form = OnlyForm(*root);
    EXPECT_EQ(form.Name, "Form2");
    EXPECT_EQ(form.ClassName, "TForm2");
    // A header with a single name and no colon is read by its keyword. After "inherited" or
    // "inline" the name is that of the object and the class becomes "(inherited)"; after "object"
    // it is the class, and the object has no name.
    const std::vector<std::pair<std::string, std::string>> expected = {{"Panel1", "(inherited)"},
                                                                       {"Frame1", "(inherited)"},
                                                                       {"Panel2", "TPanel"},
                                                                       {"Button1", "(inherited)"},
                                                                       {"", "Panel3"},
                                                                       {"", "TPage"},
                                                                       {"Артикул", "TLabel"}};
    ASSERT_EQ(form.Children.size(), expected.size());
    // Children stay in the order of the text. An index in brackets is accepted but moves nothing:
    // TPage [0] is still the sixth child.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(form.Children[i]->Name, expected[i].first) << i;
        EXPECT_EQ(form.Children[i]->ClassName, expected[i].second) << i;
    }
    EXPECT_EQ(form.Children[5]->Line, 12);
    ASSERT_EQ(form.Children[5]->Props.size(), 1u);
    EXPECT_EQ(form.Children[5]->Props[0].Name, "Caption");
    // The keyword is kept; nothing is merged by the parser.
    EXPECT_EQ(form.Kind, dokInherited);
    const std::vector<TDfmObjectKind> kinds{dokInherited, dokInline, dokInherited, dokInherited,
                                            dokObject,    dokObject, dokObject};
    // Resolved and FromAncestor are false on each child as it comes from the parser, even for
    // those declared with "inherited" or "inline".
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(form.Children[i]->Kind, kinds[i]) << i;
        EXPECT_FALSE(form.Children[i]->Resolved);
        EXPECT_FALSE(form.Children[i]->FromAncestor);
    }
    EXPECT_EQ(root->Kind, dokObject);
    EXPECT_EQ(ParseDfm("INLINE F: T\nend\n")->Children.at(0)->Kind, dokInline);
}

TEST(DfmParser, PropertyValuesReadAsNumbersAndBooleans) {
    // A value that is no number, such as '12x', gives the default passed to AsInt. AsBool goes by
    // the word true in any case, so TabStop = 1 reads as false.
    const auto root = ParseDfm("object F: T\n  Left = 12\n  Top = -7\n  Width = $10\n"
                               "  Height = '12x'\n  Visible = TRUE\n  TabStop = 1\nend\n");
    const TDfmObject& form = OnlyForm(*root);
    EXPECT_EQ(form.Props[0].AsInt(-1), 12);
    EXPECT_EQ(form.Props[1].AsInt(-1), -7);
    EXPECT_EQ(form.Props[2].AsInt(-1), 16);
    EXPECT_EQ(form.Props[3].AsInt(-1), -1);
    EXPECT_TRUE(form.Props[4].AsBool());
    EXPECT_FALSE(form.Props[5].AsBool());
    // Short plain decimals take a fast way; its edges agree with the general one.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"999999999", 999999999},
        {"-999999999", -999999999},
        {"1000000000", 1000000000},
        {"2147483647", 2147483647},
        {"-2147483648", INT_MIN},
        {"4294967297", 1},
        {"007", 7},
        {"-", -99},
        {"", -99},
        {" 5", 5},
        {"+5", 5},
        {"5 ", -99},
        {"1e3", -99},
    };
    // No case is expected to read as -99, so that result can only be the default. Nine decimal
    // digits always fit an int, while ten may not: 4294967297 is 2^32 + 1 and keeps its low 32
    // bits, which gives 1. Leading blanks and a plus sign are accepted, a trailing blank is not.
    for (const auto& [value, expected] : cases) {
        TDfmProp prop;
        prop.Value = value;
        EXPECT_EQ(prop.AsInt(-99), expected) << value;
    }
}

TEST(DfmParser, AcceptsKeywordsInAnyCase) {
    const auto root = ParseDfm("OBJECT F: T\n"
                               "  Inline G: TG\n"
                               "  END\n"
                               "  Cols = <ITEM W = 1 End iTeM W = 2 eNd>\n"
                               "End");
    // The three children are the inline object and the two collection items. The last End closes
    // the form without a line break after it.
    const TDfmObject& form = OnlyForm(*root);
    ASSERT_EQ(form.Children.size(), 3u);
    EXPECT_TRUE(form.Children[1]->IsCollectionItem);
    EXPECT_TRUE(form.Children[2]->IsCollectionItem);
}

TEST(DfmParser, TopLevelEndStopsTheParseAndFurtherObjectsFollowTheForm) {
    // The third "end" has no object left to close and stops the parse. What follows it would be an
    // error if it were read.
    EXPECT_EQ(ParseDfm("object F: T\nend\nend\n'not' ( read ]")->Children.size(), 1u);
    const auto root = ParseDfm("object F: T\nend\nobject G: TG\nend\n");
    ASSERT_EQ(root->Children.size(), 2u);
    EXPECT_EQ(root->Children[1]->Name, "G");
    EXPECT_EQ(root->Children[1]->Line, 3);
    // A second object at the top level hangs under the same root as the first, not under the form
    // before it.
    EXPECT_EQ(root->Children[1]->Parent, root.get());
}

// Sets are rebuilt from their tokens without blanks or quotes: ['a', #66] becomes [a,B], since
// character 66 is B. The content of a binary block is replaced by the fixed text {binary}. A list
// has an empty value, as its strings go to Items, and (64 120 80) has no items either because
// numbers are not strings.
TEST(DfmParser, KeepsEachKindOfValue) {
    const struct {
        std::string Assignment;
        TDfmPropKind Kind;
        std::string Value;
    } cases[] = {
        {"Color = clBtnFace", pkOther, "clBtnFace"},
        {"Font.Height = -11", pkOther, "-11"},
        {"Color = $00FF0000", pkOther, "$00FF0000"},
        {"Scale = 1.5E+3", pkOther, "1.5E+3"},
        {"Caption = 'Save' + ' as...'", pkString, "Save as..."},
        {"Hint = 'a'#13#10 +\n  'b'", pkString, "a\r\nb"},
        {"Anchors = [akLeft, akTop]", pkOther, "[akLeft,akTop]"},
        {"Style = []", pkOther, "[]"},
        {"Chars = ['a', #66]", pkOther, "[a,B]"},
        {"Data = {\n  0A0B\n  0C0D}", pkOther, "{binary}"},
        {"Cols = <>", pkOther, ""},
        {"Odd = )", pkOther, ")"},
        {"Widths = (64 120 80)", pkList, ""},
    };
    for (const auto& c : cases) {
        // The property lives in the tree inside this local, so the local has to outlast the checks
        // below.
        const TOneProp parsed = PropOf(c.Assignment);
        const TDfmProp& prop = parsed.Prop();
        EXPECT_EQ(prop.Kind, c.Kind) << c.Assignment;
        EXPECT_EQ(prop.Value, c.Value) << c.Assignment;
        EXPECT_TRUE(prop.Items().empty()) << c.Assignment;
    }
}

TEST(DfmParser, ListItemsJoinContinuationsAndRememberTheirFirstLine) {
    const TOneProp parsed = PropOf("Items.Strings = (\n"
                                   "  'One'\n"
                                   "  'Two' +\n"
                                   "  ' and more'\n"
                                   "  5 ident\n"
                                   "  'x' + y\n"
                                   "  #65)");
    const TDfmProp& prop = parsed.Prop();
    EXPECT_EQ(prop.Kind, pkList);
    EXPECT_EQ(prop.Value, "");
    EXPECT_EQ(ItemLines(prop), (TItemLines{{"One", 3}, {"Two and more", 4}, {"xy", 7}, {"A", 8}}));
}

TEST(DfmParser, CollectionItemsBecomeChildrenAmongTheObjects) {
    const auto root = ParseDfm("object Grid: TDBGrid\n"
                               "  object Before: TLabel\n"
                               "  end\n"
                               "  Columns = <\n"
                               "    item\n"
                               "      Caption = 'A'\n"
                               "    end\n"
                               "    item\n"
                               "      Caption = 'B'\n"
                               "      object Inner: TEdit\n"
                               "      end\n"
                               "    end>\n"
                               "  object After: TLabel\n"
                               "  end\n"
                               "end\n");
    const TDfmObject& grid = OnlyForm(*root);
    // The collection stays as a property with an empty value, which keeps its name and line, while
    // its items go to Children in the order of the text, between the objects written before and
    // after it.
    ASSERT_EQ(grid.Props.size(), 1u);
    EXPECT_EQ(grid.Props[0].Name, "Columns");
    EXPECT_EQ(grid.Props[0].Value, "");
    ASSERT_EQ(grid.Children.size(), 4u);
    EXPECT_EQ(grid.Children[0]->Name, "Before");
    EXPECT_EQ(grid.Children[3]->Name, "After");
    for (int i : {1, 2}) {
        const TDfmObject& item = *grid.Children[i];
        // An item has no name of its own in the text, so it takes that of the property holding the
        // collection. Its class is a fixed text, and IsCollectionItem tells it from real objects.
        EXPECT_EQ(item.Name, "Columns");
        EXPECT_EQ(item.ClassName, "collection item");
        EXPECT_TRUE(item.IsCollectionItem);
        EXPECT_EQ(item.Parent, &grid);
        ASSERT_EQ(item.Props.size(), 1u);
        EXPECT_EQ(item.Props[0].Name, "Caption");
    }
    EXPECT_EQ(grid.Children[1]->Line, 5);
    EXPECT_EQ(grid.Children[2]->Line, 8);
    EXPECT_EQ(grid.Children[1]->Props[0].Value, "A");
    ASSERT_EQ(grid.Children[2]->Children.size(), 1u);
    // An object written inside an item belongs to that item and not to the grid.
    EXPECT_EQ(grid.Children[2]->Children[0]->Parent, grid.Children[2].get());
}

TEST(DfmParser, TokensBetweenCollectionItemsAreSkipped) {
    // The number, the word, the string and the ";" around the item raise no error and leave
    // nothing in the tree.
    const auto root = ParseDfm("object F: T\n  Cols = < 5 x 'y' item end ; >\nend");
    EXPECT_EQ(OnlyForm(*root).Children.size(), 1u);
}

TEST(DfmParser, LinesAfterABinaryBlockCountItsLines) {
    const auto root = ParseDfm("object F: T\n"
                               "  Picture.Data = {\n"
                               "    0A0B\n"
                               "    0C0D}\n"
                               "  Left = 1\n"
                               "end");
    EXPECT_EQ(OnlyForm(*root).Props[1].Line, 5);
}

TEST(DfmLookup, FindPropIgnoresCaseAndTakesTheFirst) {
    const auto root = ParseDfm("object F: T\n"
                               "  taborder = 1\n"
                               "  TabOrder = 2\n"
                               "  EditLabel.Caption = 'c'\n"
                               "end");
    const TDfmObject& form = OnlyForm(*root);
    ASSERT_NE(form.FindProp("TabOrder"), nullptr);
    EXPECT_EQ(form.FindProp("TabOrder")->Line, 2);
    EXPECT_EQ(form.FindProp("TABORDER")->Value, "1");
    ASSERT_NE(form.FindProp("editlabel.caption"), nullptr);
    EXPECT_EQ(form.FindProp("Caption"), nullptr);
    EXPECT_EQ(form.FindProp("TabOrde"), nullptr);
}

TEST(DfmLookup, FindPropSearchesOnlyTheNodesOwnProperties) {
    const auto root = ParseDfm("object F: T\n  object P: TP\n    Left = 1\n  end\nend");
    EXPECT_EQ(OnlyForm(*root).FindProp("Left"), nullptr);
}

TEST(DfmLookup, GetIntReadsTheIntegerFormsAndFallsBackOnAnythingElse) {
    // "$", "x" and "0x" start hexadecimal numbers, "&" octal and "%" binary ones, so &17 is 8 + 7
    // = 15 and %101 is 5. A number that fits 64 bits is cut to its low 32: 4294967296 is 2^32 and
    // gives 0, 18446744073709551615 is all ones and gives -1. One more no longer fits and gives
    // the default, as do a digit outside the base and a prefix without digits.
    const struct {
        std::string Value;
        int Expected;
    } cases[] = {
        {"16", 16},
        {"-11", -11},
        {"+5", 5},
        {" \t7", 7},
        {"0", 0},
        {"$10", 16},
        {"-$10", -16},
        {"x1F", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"&17", 15},
        {"%101", 5},
        {"$FFFFFFFF", -1},
        {"4294967296", 0},
        {"4294967295", -1},
        {"18446744073709551615", -1},
        {"18446744073709551616", 99},
        {"$10000000000000000", 99},
        {"12.5", 99},
        {"7 ", 99},
        {"12abc", 99},
        {"", 99},
        {"-", 99},
        {"$", 99},
        {"0x", 99},
        {"&8", 99},
        {"%2", 99},
        {"clRed", 99},
    };
    for (const auto& c : cases) {
        // The node is built by hand, so the value reaches GetInt exactly as the table writes it,
        // blanks included.
        TDfmObject node;
        TDfmProp& prop = node.Props.emplace_back();
        prop.Name = "Left";
        prop.Value = c.Value;
        EXPECT_EQ(node.GetInt("Left", 99), c.Expected) << "\"" << c.Value << "\"";
    }
    EXPECT_EQ(TDfmObject().GetInt("Left", -7), -7);
}

TEST(DfmLookup, GetBoolIsTrueOnlyForTrue) {
    const auto root = ParseDfm("object F: T\n"
                               "  A = True\n  B = TRUE\n  C = true\n"
                               "  D = False\n  E = 1\n  G = 'True'\n  H = Truely\n"
                               "end");
    const TDfmObject& form = OnlyForm(*root);
    // Each default is the opposite of the expected result, which proves that the value itself was
    // read. A quoted 'True' counts as true, and a value that is present but not true gives false,
    // not the default.
    for (const char* name : {"A", "B", "C", "G"})
        EXPECT_TRUE(form.GetBool(name, false)) << name;
    for (const char* name : {"D", "E", "H"})
        EXPECT_FALSE(form.GetBool(name, true)) << name;
    EXPECT_TRUE(form.GetBool("Missing", true));
    EXPECT_FALSE(form.GetBool("Missing", false));
}

TEST(DfmLookup, GetStrGivesTheValueOrTheDefault) {
    const auto root = ParseDfm("object F: T\n  Caption = 'Hi'\n  Items = ('a')\nend");
    const TDfmObject& form = OnlyForm(*root);
    EXPECT_EQ(form.GetStr("caption", "-"), "Hi");
    // The default is for a missing property only: a list is present and gives its empty value.
    EXPECT_EQ(form.GetStr("Items", "-"), "");
    EXPECT_EQ(form.GetStr("Hint", "-"), "-");
}

TEST(DfmBinary, RecognisesTheSignatureWithOrWithoutResourceHeader) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the literals; without it each string would end at
    // its first zero. The header is 3 bytes, a name closed by a zero, then 2 and 4 more bytes, 16
    // in all. The ordinal one has the three bytes FF 01 00 in place of the name.
    const std::string header = "\xFF\x0A\x00"s + "TFORM1\0"s + "\x30\x10"s + "\xD8\x7C\x01\x00"s;
    const std::string ordinalHeader = "\xFF\x0A\x00\xFF\x01\x00"s + "\x30\x10\x00\x01\x00\x00"s;
    // The signature alone decides, so a bare TPF0 counts as binary with nothing after it. It must
    // stand at the very start or right after a whole header: cutting the header to 12 bytes drops
    // its last four, and TPF0 is then no longer found where it is due. Case matters, and a blank
    // or a byte-order mark in front is not skipped.
    const struct {
        std::string Content;
        bool Binary;
    } cases[] = {
        {"TPF0", true},
        {"TPF0\x06TForm1", true},
        {header + "TPF0", true},
        {header + "TPF0\x06TForm1", true},
        {"\xFF\x0A\x00\0"s + "\x30\x10\x00\x01\x00\x00TPF0"s, true},
        {ordinalHeader + "TPF0", true},
        {"", false},
        {"TPF", false},
        {"TPF1", false},
        {"tpf0", false},
        {" TPF0", false},
        {"\xEF\xBB\xBFTPF0", false},
        {"object F: T\nend", false},
        {header, false},
        {header + "TPF", false},
        {header.substr(0, 12) + "TPF0", false},
        {"\xFF\x0A\x00TFORM1"s, false},
        {"\xFF\x0A\x00"s, false},
        {"\xFF\x0A\x00\xFF\x01"s, false},
        {"\xFF\x0B\x00"s + "A\0"s + "123456TPF0", false},
    };
    // PrintToString writes the unprintable bytes as escapes, so a failing case can be recognised
    // in the output.
    for (const auto& c : cases)
        EXPECT_EQ(IsBinaryDfm(c.Content), c.Binary) << testing::PrintToString(c.Content);
}

TEST(DfmFixtures, DialogWithByteOrderMarkAndCrLf) {
    const std::string text = Fixture("options_dialog.dfm");
    // An editor or a checkout that converts line ends would leave a file that still parses, and
    // the test would pass without covering the mark and the CR LF. Hence this check of the fixture
    // itself.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF") && text.find("\r\n") != std::string::npos)
        << "the fixture lost its byte-order mark or its CR LF line ends";
    const auto root = ParseDfm(text);
    const TDfmObject& form = OnlyForm(*root);
    EXPECT_EQ(form.Name, "dlgOptions");
    EXPECT_EQ(form.GetStr("BorderIcons", ""), "[biSystemMenu]");
    ASSERT_EQ(form.Children.size(), 3u);
    const TDfmObject& general = *form.Children[1];
    EXPECT_EQ(general.Line, 51);
    ASSERT_EQ(general.Children.size(), 5u);
    const TDfmObject& autoSave = *general.Children[2];
    EXPECT_EQ(autoSave.GetStr("Caption", ""), "Save changes automatically");
    EXPECT_EQ(autoSave.GetStr("Hint", ""),
              "Saves every open document\r\nwhen the window loses the focus");
    // Names and texts outside ASCII, Latin as well as Cyrillic, must come through as the same
    // UTF-8 bytes.
    EXPECT_EQ(general.Children[4]->Name, "lblÜbersicht");
    EXPECT_EQ(general.Children[4]->GetStr("Caption", ""), "Übersicht – Stand");
    EXPECT_EQ(form.Children[2]->Children[3]->Name, "edЗначение");
    EXPECT_EQ(form.Children[2]->Children[3]->Line, 132);
}

TEST(DfmFixtures, PageControlWithGridCollectionsAndBinaryData) {
    const auto root = ParseDfm(Fixture("customers.dfm"));
    const TDfmObject& form = OnlyForm(*root);
    EXPECT_EQ(form.FindProp("Icon.Data")->Value, "{binary}");
    EXPECT_EQ(form.FindProp("OnCreate")->Line, 18);
    const TDfmObject& pages = *form.Children[0];
    ASSERT_EQ(pages.Children.size(), 2u);
    const TDfmObject& grid = *pages.Children[0]->Children[0];
    // The set is compared in the form the parser rebuilds, joined with commas and without blanks.
    EXPECT_EQ(grid.GetStr("Options", ""),
              "[dgTitles,dgIndicator,dgColumnResize,dgColLines,dgRowLines,dgTabs]");
    ASSERT_EQ(grid.Children.size(), 2u);
    EXPECT_EQ(grid.Children[1]->GetStr("FieldName", ""), "CITY");
    EXPECT_EQ(grid.Children[1]->Line, 53);
    EXPECT_EQ(pages.Children[0]->Children[1]->GetInt("NumGlyphs", 0), 2);

    const TDfmObject& details = *pages.Children[1];
    const TDfmProp* countries = details.Children[3]->FindProp("Items.Strings");
    ASSERT_NE(countries, nullptr);
    EXPECT_EQ(ItemLines(*countries),
              (TItemLines{{"Austria", 116}, {"Czech Republic", 117}, {"Hungary", 119}}));
    const TDfmProp* widths = details.Children[4]->FindProp("ColWidths");
    EXPECT_EQ(widths->Kind, pkList);
    // The column widths are numbers, so the property is a list but holds no items.
    EXPECT_TRUE(widths->Items().empty());
    EXPECT_EQ(form.Children[1]->Children.size(), 2u) << "status bar panels";
}

TEST(DfmFixtures, InheritedFormWithIndexesAndInlineFrame) {
    const auto root = ParseDfm(Fixture("order_edit.dfm"));
    const TDfmObject& form = OnlyForm(*root);
    EXPECT_EQ(form.ClassName, "TfrmOrderEdit");
    ASSERT_EQ(form.Children.size(), 3u);
    const TDfmObject& client = *form.Children[0];
    ASSERT_EQ(client.Children.size(), 4u);
    EXPECT_EQ(client.Children[2]->Name, "edCustomer");
    EXPECT_EQ(client.Children[2]->GetInt("TabOrder", -1), 2);
    // This child's header gives only a class, which leaves its name empty.
    EXPECT_EQ(client.Children[3]->Name, "");
    EXPECT_EQ(client.Children[3]->ClassName, "TBevel");
    const TDfmObject& street = *form.Children[1]->Children[0];
    EXPECT_EQ(street.Name, "edStreet");
    // The form is parsed on its own, without its ancestor or the frame's source, so the class of a
    // control that the header does not name stays "(inherited)".
    EXPECT_EQ(street.ClassName, "(inherited)");
    EXPECT_EQ(street.GetStr("Text", ""), "Hauptstraße");
    EXPECT_EQ(form.Children[2]->GetInt("Top", 0), 260);
}

} // namespace
