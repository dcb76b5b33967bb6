#include "spelling/PropertyPatterns.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TPatternCase {
    const char* Entry;
    const char* Problem;
};

class PropertyPatternEntries : public testing::TestWithParam<TPatternCase> {};

TEST_P(PropertyPatternEntries, AreTakenOrRefusedWithTheReason) {
    EXPECT_EQ(PropertyPatternProblem(GetParam().Entry), GetParam().Problem) << GetParam().Entry;
}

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

} // namespace
