/*
 * Checks the patterns that name properties of forms by dotted paths with stars. One half hands
 * single entries to PropertyPatternProblem and compares the reason it gives for refusing them. The
 * other half builds one TPropertyPatterns from a mixed list and asks it about many paths, so that
 * the patterns can get in each other's way.
 */
#include "spelling/PropertyPatterns.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TPatternCase {
    const char* Entry;
    // The expected message, word for word; an empty string means that the entry is taken.
    const char* Problem;
};

class PropertyPatternEntries : public testing::TestWithParam<TPatternCase> {};

TEST_P(PropertyPatternEntries, AreTakenOrRefusedWithTheReason) {
    EXPECT_EQ(PropertyPatternProblem(GetParam().Entry), GetParam().Problem) << GetParam().Entry;
}

// Blanks around an entry are accepted, blanks inside a name are not. The entry with Grö is split
// into two literals because a hex escape takes as many hex digits as follow it, so the e would
// otherwise become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    PropertyPatterns, PropertyPatternEntries,
    testing::Values(TPatternCase{"frmMain.lblCopyright.Caption", ""},
                    TPatternCase{"frmMain.Caption", ""}, TPatternCase{"*.Hint", ""},
                    TPatternCase{"frmAbout.*", ""}, TPatternCase{"*Hint", ""},
                    TPatternCase{"frmMain.edName.EditLabel.Caption", ""},
                    TPatternCase{"  frm_2.Grö\xC3\x9F"
                                 "e.Caption\t",
                                 ""},
                    TPatternCase{"frm Main.Caption", "a name holds no blanks"},
                    TPatternCase{"frmMain.lbl/Caption", "\"/\" cannot be part of a name"},
                    TPatternCase{"frmMain.Items[0]", "\"[\" cannot be part of a name"},
                    TPatternCase{"frmMain..Caption", "a name between the dots is missing"},
                    TPatternCase{".Caption", "a name between the dots is missing"},
                    TPatternCase{"frmMain.", "a name between the dots is missing"},
                    TPatternCase{
                        "Caption",
                        "it names no form: the form's name comes first, as in frmMain.Caption"},
                    TPatternCase{" ", "it is empty"}));

// Patterns are looked up by their fixed start and end, never tried one by one: each case holds
// patterns sharing a start or an end, so that a lookup that took the wrong group would show.
TEST(PropertyPatterns, MatchWhatTheirStarsAllowWhateverTheOtherPatterns) {
    // The pattern x*x refuses "x", whose one letter cannot serve as both start and end, and takes
    // "xx", where the star stands for nothing. In the same way frmMain.*.Hint2 refuses
    // "frmMain.Hint2", whose second dot would be needed twice.
    const TPropertyPatterns patterns({"frmMain.lblCopyright.Caption", "*.Hint", "frmAbout.*",
                                      "frm*.lbl*.Caption", "x*x", "ab**cd", " ", "FRMCASE.Caption",
                                      "frmMain.*.Hint2"});
    struct TCase {
        const char* Path;
        bool Matches;
    };
    for (const TCase& c : {TCase{"frmMain.lblCopyright.Caption", true},
                           TCase{"frmmain.LBLCOPYRIGHT.caption", true},
                           TCase{"frmMain.lblCopyright.Hint", true},
                           TCase{"frmMain.Hint", true},
                           TCase{"Hint", false},
                           TCase{"frmAbout.anything.at.all", true},
                           TCase{"frmAbout", false},
                           TCase{"frmX.lblY.Caption", true},
                           TCase{"frmX.btnY.Caption", false},
                           TCase{"x", false},
                           TCase{"xx", true},
                           TCase{"xabcx", true},
                           TCase{"abcd", true},
                           TCase{"abXcd", true},
                           TCase{"acd", false},
                           TCase{"frmCase.caption", true},
                           TCase{"frmMain.a.b.Hint2", true},
                           TCase{"frmMain.Hint2", false},
                           TCase{"", false},
                           TCase{"frmOther.Caption", false}})
        EXPECT_EQ(patterns.Matches(c.Path), c.Matches) << c.Path;
    // Blank and empty entries leave no pattern behind, so a list of nothing else counts as empty.
    EXPECT_TRUE(TPropertyPatterns({" ", ""}).Empty());
}

} // namespace
