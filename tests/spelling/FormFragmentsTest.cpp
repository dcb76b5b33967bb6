/*
 * Parses small form files held in strings and checks what ForEachFormText hands to its callback:
 * which texts, under which context, in which order, and where a word stands in the file. One fixed
 * form serves the cases that choose or ignore properties; the accelerator and place cases bring
 * forms of their own. In the place tests the callback turns a word's offset in its text into a
 * line and column through the function it gets as third argument.
 */
#include "spelling/FormFragments.h"

#include "dfm/DfmParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Which texts of a parsed form are handed on to be spelled, and where a word of one is placed.

namespace {

struct TFormText {
    std::string Context;
    std::string Text;
    // Compares both members, which lets EXPECT_EQ compare whole vectors, so a text missing,
    // doubled or out of order fails a case.
    bool operator==(const TFormText&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it
// must stay in the namespace of its type.
void PrintTo(const TFormText& t, std::ostream* os) {
    *os << t.Context << " \"" << t.Text << "\"";
}

using TFormTexts = std::vector<TFormText>;

// Gathers the texts in the order of the callback's calls. The source goes in twice, once to be
// parsed and once beside the tree; the place function is left unnamed, as no place is asked for
// here.
TFormTexts FormTexts(const std::string& dfm, const TFormTextOptions& options) {
    const TDfmTree root = ParseDfm(dfm);
    TFormTexts texts;
    ForEachFormText(*root, dfm, options,
                    [&](const std::string& context, const std::string& text, const TPlaceOfWord&) {
                        texts.push_back({context, text});
                    });
    return texts;
}

TFormTextOptions Options(std::vector<std::string> properties,
                         const std::vector<std::string>& ignored = {}) {
    TFormTextOptions options;
    options.DfmProperties = std::move(properties);
    options.IgnoreProperties = TPropertyPatterns(ignored);
    return options;
}

// Strings, numbers, booleans, a nested object, a list and a collection.
const std::string MainForm = "object frmMain: TfrmMain\n"
                             "  Left = 10\n"
                             "  Caption = 'Main window'\n"
                             "  Hint = 'Root hint'\n"
                             "  Visible = True\n"
                             "  object btnOpen: TButton\n"
                             "    caption = '&Open file'\n"
                             "    Hint = 'Opens it'\n"
                             "    TabOrder = 0\n"
                             "  end\n"
                             "  object pnl: TPanel\n"
                             "    object lblInner: TLabel\n"
                             "      Caption = 'Inner text'\n"
                             "    end\n"
                             "  end\n"
                             "  object lb: TListBox\n"
                             "    Items.Strings = (\n"
                             "      'First'\n"
                             "      'Sec&ond')\n"
                             "  end\n"
                             "  object lv: TListView\n"
                             "    Columns = <\n"
                             "      item\n"
                             "        Caption = 'Column one'\n"
                             "      end>\n"
                             "  end\n"
                             "end\n";

const TFormText MainCaption{"frmMain.Caption", "Main window"};
// The context keeps the file's own spelling, here the lower-case caption, even when the property
// was asked for as Caption or CAPTION; the text has lost its ampersand.
const TFormText OpenCaption{"btnOpen.caption", "Open file"};
const TFormText InnerCaption{"lblInner.Caption", "Inner text"};
// An item of a collection has no name here, so the collection's property stands in the object's
// place, and lv is not mentioned.
const TFormText ColumnCaption{"Columns.Caption", "Column one"};

struct TFormTextsCase {
    // Free text for failure messages; the test's own name comes from the case index, since
    // GoogleTest allows no spaces there.
    const char* Name;
    std::vector<std::string> Properties;
    // Patterns are matched against a path that starts with the form, not against Context: the
    // label's caption has the context lblInner.Caption but the path frmMain.lblInner.Caption. The
    // star crosses dots, so *.Hint drops both frmMain.Hint and frmMain.btnOpen.Hint.
    std::vector<std::string> Ignored;
    TFormTexts Expected;
};

void PrintTo(const TFormTextsCase& c, std::ostream* os) {
    *os << c.Name;
}

class FormFragmentsTexts : public testing::TestWithParam<TFormTextsCase> {};

TEST_P(FormFragmentsTexts, AreTheWantedStringsInFileOrder) {
    const TFormTextsCase& c = GetParam();
    EXPECT_EQ(FormTexts(MainForm, Options(c.Properties, c.Ignored)), c.Expected) << c.Name;
}

// The first case asks for two names and gets six texts: three object captions, two list items that
// share one context, and the caption inside Columns. That last one is reached without naming
// Columns; the third case names Columns itself and gets nothing, because its value is a collection
// and no string.
INSTANTIATE_TEST_SUITE_P(
    Properties, FormFragmentsTexts,
    testing::Values(
        TFormTextsCase{"wanted names in any ASCII case; each list item a text of its own",
                       {"CAPTION", "items.strings"},
                       {},
                       {MainCaption,
                        OpenCaption,
                        InnerCaption,
                        {"lb.Items.Strings", "First"},
                        {"lb.Items.Strings", "Second"},
                        ColumnCaption}},
        TFormTextsCase{"other properties are left alone",
                       {"Hint"},
                       {},
                       {{"frmMain.Hint", "Root hint"}, {"btnOpen.Hint", "Opens it"}}},
        TFormTextsCase{"values that are no strings are no texts",
                       {"Left", "Visible", "TabOrder", "Columns"},
                       {},
                       {}},
        TFormTextsCase{"no wanted property, no text", {}, {}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A path is the form's name, the object's (not for the form's own properties) and the
// property's; the objects in between are left out.
INSTANTIATE_TEST_SUITE_P(
    IgnoredPaths, FormFragmentsTexts,
    testing::Values(TFormTextsCase{"a star for any object",
                                   {"Caption", "Hint"},
                                   {"*.Hint"},
                                   {MainCaption, OpenCaption, InnerCaption, ColumnCaption}},
                    TFormTextsCase{"a nested object by form and object, in any ASCII case",
                                   {"Caption"},
                                   {"FRMMAIN.lblinner.CAPTION"},
                                   {MainCaption, OpenCaption, ColumnCaption}},
                    TFormTextsCase{"the object holding a nested one is no part of the path",
                                   {"Caption"},
                                   {"frmMain.pnl.lblInner.Caption"},
                                   {MainCaption, OpenCaption, InnerCaption, ColumnCaption}},
                    TFormTextsCase{"the form's own property",
                                   {"Caption"},
                                   {"frmMain.Caption"},
                                   {OpenCaption, InnerCaption, ColumnCaption}},
                    TFormTextsCase{"a list with all its items",
                                   {"Caption", "Items.Strings"},
                                   {"frmMain.lb.items.strings"},
                                   {MainCaption, OpenCaption, InnerCaption, ColumnCaption}},
                    TFormTextsCase{"a pattern of another form",
                                   {"Caption"},
                                   {"frmOther.*"},
                                   {MainCaption, OpenCaption, InnerCaption, ColumnCaption}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The form designer shows "&Open" as "Open", and "&&" as one ampersand.
struct TAcceleratorCase {
    const char* Name;
    // Quotes are included, and the value may be several literals joined by plus signs, as it is
    // pasted whole after the equals sign.
    std::string Value; // as the form file writes it
    std::string Expected;
};

void PrintTo(const TAcceleratorCase& c, std::ostream* os) {
    *os << c.Name;
}

class FormFragmentsAccelerators : public testing::TestWithParam<TAcceleratorCase> {};

TEST_P(FormFragmentsAccelerators, AreLeftOutOfTheText) {
    const TAcceleratorCase& c = GetParam();
    const std::string dfm = "object F: TForm\n  Caption = " + c.Value + "\nend\n";
    // One property gives one text, even when its value is joined from pieces. The parentheses
    // around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(FormTexts(dfm, Options({"Caption"})), (TFormTexts{{"F.Caption", c.Expected}}))
        << c.Name;
}

// Single ampersands go wherever they stand, also in each piece of a joined value: Sec&ond &item
// loses two, while the pair in Save && quit leaves one behind.
INSTANTIATE_TEST_SUITE_P(
    Captions, FormFragmentsAccelerators,
    testing::Values(TAcceleratorCase{"at the start", "'&Open'", "Open"},
                    TAcceleratorCase{"inside a word", "'Sec&ond &item'", "Second item"},
                    TAcceleratorCase{"in a joined string", "'&Save' + ' &as'", "Save as"},
                    TAcceleratorCase{"a doubled ampersand shows as one", "'Save && quit'",
                                     "Save & quit"},
                    TAcceleratorCase{"no ampersand", "'Plain text'", "Plain text"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Where the first text holding word places it: the line of the text (the property's, or the
// list item's), and the column of the word on that line, in code points; a word on a later line
// of its text takes the column where the text starts.
struct TPlaceCase {
    const char* Name;
    std::string Dfm;
    std::string Word;
    int64_t Line;
    // Counted from 1 in the file's line, not in the cleaned text: after two spaces, the name
    // Caption, the equals sign and the quote, the first letter stands in column 14.
    int Column;
};

void PrintTo(const TPlaceCase& c, std::ostream* os) {
    *os << c.Name;
}

class FormFragmentsPlaces : public testing::TestWithParam<TPlaceCase> {};

// The word is looked up in the cleaned text, and the byte offset found there goes to placeOf,
// which has to lead it back to the file past quotes, ampersands and character codes that the text
// no longer has.
TEST_P(FormFragmentsPlaces, ShowWhereTheFileWritesTheWord) {
    const TPlaceCase& c = GetParam();
    const TDfmTree root = ParseDfm(c.Dfm);
    // The checks sit inside the callback and would not run at all if no text held the word, so
    // this flag is asserted after the walk.
    bool found = false;
    ForEachFormText(*root, c.Dfm, Options({"Caption", "Items.Strings"}),
                    [&](const std::string&, const std::string& text, const TPlaceOfWord& placeOf) {
                        const size_t offset = text.find(c.Word);
                        if (found || offset == std::string::npos)
                            return;
                        found = true;
                        const TTextPlace place = placeOf(offset);
                        EXPECT_EQ(place.Line, c.Line) << c.Name;
                        EXPECT_EQ(place.Column, c.Column) << c.Name;
                    });
    EXPECT_TRUE(found) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Properties, FormFragmentsPlaces,
    testing::Values(
        TPlaceCase{"plain", "object F: TForm\n  Caption = 'Open fille'\nend\n", "fille", 2, 19},
        TPlaceCase{"after an accelerator", "object F: TForm\n  Caption = '&Open fille'\nend\n",
                   "fille", 2, 20},
        TPlaceCase{"a word with its accelerator stands at its first letter",
                   "object F: TForm\n  Caption = 'Open &Fille'\nend\n", "Fille", 2, 20},
        TPlaceCase{"after a doubled ampersand",
                   "object F: TForm\n  Caption = 'Save && fille'\nend\n", "fille", 2, 22},
        TPlaceCase{"after a doubled quote", "object F: TForm\n  Caption = 'Don''t fille'\nend\n",
                   "fille", 2, 21},
        TPlaceCase{"after a character code", "object F: TForm\n  Caption = #196'bc fille'\nend\n",
                   "fille", 2, 21},
        TPlaceCase{"after a letter of two bytes and a tab",
                   "object F: TForm\n\tCaption = '\xC3\x84 fille'\nend\n", "fille", 2, 15},
        TPlaceCase{"on the first line of a joined value",
                   "object F: TForm\n  Caption = 'Open fille' +\n    ' more'\nend\n", "fille", 2,
                   19},
        TPlaceCase{"on a later line of a joined value",
                   "object F: TForm\n  Caption = 'Open' +\n    ' fille'\nend\n", "fille", 2, 3},
        TPlaceCase{"in a nested object",
                   "object F: TForm\n  object P: TPanel\n    object L: TLabel\n"
                   "      Caption = 'fille'\n    end\n  end\nend\n",
                   "fille", 4, 18}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    ListItems, FormFragmentsPlaces,
    testing::Values(TPlaceCase{"on the item's own line",
                               "object F: TForm\n  Items.Strings = (\n    'one'\n"
                               "    'two fille')\nend\n",
                               "fille", 4, 10},
                    TPlaceCase{"on a later line of a joined item",
                               "object F: TForm\n  Items.Strings = (\n    'one' +\n"
                               "    ' fille'\n    'two')\nend\n",
                               "fille", 3, 5}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Without the text the form was parsed from, a word keeps the line of its text, and no column.
TEST(FormFragments, WithoutTheFormTextAWordHasItsLineAndNoColumn) {
    const std::string dfm = "object F: TForm\n  Items.Strings = (\n    'one'\n    'fille')\n"
                            "  Caption = 'more fille'\nend\n";
    const TDfmTree root = ParseDfm(dfm);
    std::vector<int64_t> lines;
    // The lines still come out right with an empty source, so only the columns depend on it.
    ForEachFormText(*root, "", Options({"Caption", "Items.Strings"}),
                    [&](const std::string&, const std::string& text, const TPlaceOfWord& placeOf) {
                        const size_t offset = text.find("fille");
                        if (offset == std::string::npos)
                            return;
                        const TTextPlace place = placeOf(offset);
                        EXPECT_EQ(place.Column, 0) << text;
                        lines.push_back(place.Line);
                    });
    EXPECT_EQ(lines, (std::vector<int64_t>{4, 5}));
}

} // namespace
