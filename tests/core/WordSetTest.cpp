/*
 * Checks a set of words that ignores Unicode case when comparing but returns the words as first
 * spelled, in the order added.
 */
#include "core/WordSet.h"

#include <gtest/gtest.h>

namespace {

using TWords = std::vector<std::string>;

TEST(WordSet, KeepsFirstSpellingInInsertionOrderAndIgnoresCase) {
    TWordSet set;
    EXPECT_TRUE(set.Add("Zeta"));
    EXPECT_TRUE(set.Add("Ärger"));
    EXPECT_FALSE(set.Add("zeta"));
    EXPECT_FALSE(set.Add("ärger"));
    EXPECT_TRUE(set.Add("alpha"));
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ(set[1], "Ärger");
    EXPECT_EQ(set.Items(), (TWords{"Zeta", "Ärger", "alpha"}));
    EXPECT_TRUE(set.Contains("ALPHA"));
    EXPECT_FALSE(set.Contains("beta"));
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains("zeta"));
    // Succeeds only if Clear also forgets what duplicates are checked against.
    EXPECT_TRUE(set.Add("zeta"));
}

TEST(WordSet, FoldsFullUnicodeCase) {
    const TWordSet set(TWords{"Größe", "straße", "Widget"});
    EXPECT_TRUE(set.Contains("GRÖSSE"));
    EXPECT_TRUE(set.Contains("STRASSE"));
    EXPECT_TRUE(set.Contains("wIDGET"));
    EXPECT_FALSE(set.Contains("Widgets"));
    // ß folds to ss, so this is a mere prefix of the folded "Größe", which is not enough.
    EXPECT_FALSE(set.Contains("Gröss"));
    EXPECT_FALSE(TWordSet().Contains("Hello"));
}

} // namespace
