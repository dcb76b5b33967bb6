/*
 * Fills a TAppSettings by hand, turns it into a TCheckConfig with MakeCheckConfig and compares the
 * result field by field. The first test covers how list texts are split and where each choice ends
 * up, the second how the number of the tab order mode maps to its enum value.
 */
#include "project/CheckConfig.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

namespace {

using TStrings = std::vector<std::string>;

TEST(CheckConfig, ListsAreSplitAndEveryChoiceIsCarriedOver) {
    TAppSettings settings("/nonexistent/quillmark.cfg");
    // Spaces, capitals and an empty entry in one text: the result must be trimmed, in lower case
    // and without the gap.
    settings.general.sourceExtensions = " CPP, h,,Dfm ";
    settings.general.fallbackCodepage = "cp1252";
    settings.general.ignoredPaths = {"/p/old/"};
    settings.tabOrder.mode = 1;
    settings.tabOrder.tolerance = 3;
    settings.tabOrder.checkGaps = false;
    settings.spelling.languages = "en_US, de_DE,en_US,de_DE";
    settings.spelling.dfmProperties = "Caption, Hint";
    settings.spelling.camelCase = 1;
    settings.spelling.minWordLength = 5;
    settings.spelling.checkStrings = false;
    settings.spelling.ignoreWords = {"Teh"};
    settings.spelling.projectVocabulary = false;
    const TCheckConfig config = MakeCheckConfig(settings);
    EXPECT_TRUE(config.DoTabOrder);
    EXPECT_TRUE(config.DoSpelling);
    // The empty entry would make every name without an extension a source.
    EXPECT_EQ(config.Collect.Extensions, (TStrings{"cpp", "h", "dfm"}));
    // One setting has to reach three places: the collector, the check itself and the dictionaries.
    EXPECT_EQ(config.Collect.FallbackCodepage, "cp1252");
    EXPECT_EQ(config.FallbackCodepage, "cp1252");
    EXPECT_EQ(config.Dictionaries.FallbackCodepage, "cp1252");
    EXPECT_EQ(config.IgnoredPaths, TStrings{"/p/old/"});
    EXPECT_EQ(config.TabOrder.Mode, tomColumns);
    EXPECT_EQ(config.TabOrder.Tolerance, 3);
    EXPECT_FALSE(config.TabOrder.CheckGaps);
    // A name given again is loaded once.
    EXPECT_EQ(config.Dictionaries.Languages, (TStrings{"en_US", "de_DE"}));
    EXPECT_EQ(config.Dictionaries.IgnoreWords, TStrings{"Teh"});
    EXPECT_EQ(config.Spelling.DfmProperties, (TStrings{"Caption", "Hint"}));
    EXPECT_EQ(config.Spelling.Words.CamelCase, ccSplit);
    EXPECT_EQ(config.Spelling.Words.MinWordLength, 5);
    // Left untouched above, so this shows the default, next to CheckStrings which was switched
    // off.
    EXPECT_TRUE(config.Spelling.CheckComments);
    EXPECT_FALSE(config.Spelling.CheckStrings);
    EXPECT_FALSE(config.Spelling.ProjectVocabulary);
}

TEST(CheckConfig, EachTabOrderModeBecomesItsReading) {
    TAppSettings settings("/nonexistent/quillmark.cfg");
    // Has to come before the loop, which overwrites the mode; afterwards the default could no
    // longer be seen.
    EXPECT_EQ(MakeCheckConfig(settings).TabOrder.Mode, tomLayout) << "the default";
    const std::pair<int, TTabOrderMode> cases[] = {{0, tomRows}, {1, tomColumns}, {2, tomLayout}};
    for (const auto& [mode, reading] : cases) {
        settings.tabOrder.mode = mode;
        EXPECT_EQ(MakeCheckConfig(settings).TabOrder.Mode, reading) << mode;
    }
}

} // namespace
