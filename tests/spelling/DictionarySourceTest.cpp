/*
 * Checks how a .aff and .dic pair is expanded into candidate spellings and which inputs are
 * declared beyond that expansion. Candidates runs the expansion on texts held in memory and
 * gathers the forms in a set, so neither files nor an installed Hunspell are needed. The other
 * tests query the characters left to Hunspell, the refusal of unsupported options and the check
 * for an empty word list.
 */
#include "spelling/DictionarySource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Suffixes with strips and conditions, a prefix that combines with them, and words Hunspell
// accepts by other means than affixes.
constexpr std::string_view Aff = "SET UTF-8\n"
                                 "BREAK 1\nBREAK –\n"
                                 "ICONV 1\nICONV ’ '\n"
                                 "COMPOUNDRULE 1\nCOMPOUNDRULE n*t\n"
                                 "PFX U Y 1\nPFX U 0 un .\n"
                                 "SFX S Y 3\nSFX S y ies [^aeiou]y\nSFX S 0 s [aeiou]y\n"
                                 "SFX S 0 s [^y]\n"
                                 "SFX D N 1\nSFX D 0 ed [^e]\n";
// "try" has a consonant before its y and becomes "tries"; "play" has a vowel there and takes a
// plain "s". "safe" ends in e, which the condition of D excludes, so it gains no form in "ed".
constexpr std::string_view Dic = "6\ntry/S\nplay/SDU\nCMS/S\nsafe/D\n7/n\n7th/t\n";

// Fails the test if a form is given twice, which the set alone would hide.
std::set<std::string> Candidates(std::string_view aff, std::string_view dic) {
    std::set<std::string> forms;
    TDictionarySource(aff, dic).ForEachCandidate([&](const std::string& form) {
        EXPECT_TRUE(forms.insert(form).second) << form << " given twice";
    });
    return forms;
}

TEST(DictionarySourceTest, ListsRootsAffixedFormsAndTheirLetterCases) {
    const std::set<std::string> forms = Candidates(Aff, Dic);
    // CMS with its suffix is listed as "CMSs", "Cmss" and "CMSS". "unplayed" is expected although
    // D is declared with N, which bars combining with prefixes: a candidate is a spelling to be
    // asked about, not one already accepted.
    for (const char* expected :
         {"try", "tries", "Tries", "TRIES", "play", "plays", "played", "unplay", "unplays",
          "unplayed", "Unplayed", "UNPLAYED", "CMS", "CMSs", "Cmss", "CMSS", "safe", "Safe"})
        EXPECT_TRUE(forms.contains(expected)) << expected;
    // Conditions are met or not: "trys" and "safeed" are no spellings Hunspell could accept.
    for (const char* unexpected : {"trys", "safeed", "trye", "unsafe", "7th", "7"})
        EXPECT_FALSE(forms.contains(unexpected)) << unexpected;
}

TEST(DictionarySourceTest, NamesTheCharactersLeftToHunspell) {
    const TDictionarySource source(Aff, Dic);
    const std::vector<char32_t>& left = source.HunspellCharacters();
    auto has = [&](char32_t code) {
        return std::find(left.begin(), left.end(), code) != left.end();
    };
    // Numbers and dots, the break and input conversion of the .aff, and the first character
    // of every compound.
    for (const char32_t code : {U'0', U'9', U'.', U' ', U'–', U'’', U'7'})
        EXPECT_TRUE(has(code)) << static_cast<unsigned>(code);
    // Its own break replaces Hunspell's default one at hyphens.
    EXPECT_FALSE(has(U'-'));
    // Without a BREAK table the hyphen must be in the list. The iterators come from separate
    // calls, so HunspellCharacters has to return a reference to one vector.
    const TDictionarySource defaults("SET UTF-8\n", "1\nword\n");
    EXPECT_NE(
        std::find(defaults.HunspellCharacters().begin(), defaults.HunspellCharacters().end(), U'-'),
        defaults.HunspellCharacters().end());
}

TEST(DictionarySourceTest, ReadsFlagTypesAliasesAndEncodings) {
    // Each case reaches its form only if its notation is read correctly: "BbAa" is two flags of
    // two letters, "7,12" two numbers, and "/2" the second AF line after the count, which is S.
    // The Latin-1 byte E9 must come out as UTF-8.
    const struct {
        const char* Name;
        std::string Aff;
        std::string Dic;
        const char* Expected;
    } cases[] = {
        {"long flags", "FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\n", "1\ncat/BbAa\n", "cats"},
        {"numbered flags", "FLAG num\nSFX 12 Y 1\nSFX 12 0 s .\n", "1\ncat/7,12\n", "cats"},
        {"aliases", "AF 2\nAF X\nAF S\nSFX S Y 1\nSFX S 0 s .\n", "1\ncat/2\n", "cats"},
        {"a field after the word", "SFX S Y 1\nSFX S 0 s .\n", "1\ncat/S  po:noun\n", "cats"},
        {"an escaped slash", "SET UTF-8\n", "1\nand\\/or\n", "and/or"},
        {"Latin-1", "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s .\n", "1\ncaf\xE9/S\n", "cafés"},
    };
    for (const auto& c : cases) {
        const std::set<std::string> forms = Candidates(c.Aff, c.Dic);
        EXPECT_TRUE(forms.contains(c.Expected)) << c.Name;
    }
}

TEST(DictionarySourceTest, RefusesWhatItCannotFollowExactly) {
    // Supported rows stand beside refused ones to show where the border runs: LANG is accepted for
    // en_US but not for tr_TR, whose dotted and dotless i change case differently. In "s/B" the
    // suffix carries a flag of its own, so further affixes could follow it.
    const struct {
        const char* Aff;
        bool Supported;
    } cases[] = {
        {"SET UTF-8\nKEEPCASE K\nFORBIDDENWORD F\nNEEDAFFIX N\n", true},
        {"COMPOUNDRULE 1\nCOMPOUNDRULE n*\n", true},
        {"COMPOUNDFLAG X\n", false},
        {"COMPOUNDBEGIN X\n", false},
        {"IGNORE a\n", false},
        {"CHECKSHARPS\n", false},
        {"COMPLEXPREFIXES\n", false},
        {"LANG tr_TR\n", false},
        {"LANG en_US\n", true},
        {"SFX A Y 1\nSFX A 0 s/B .\n", false},
        {"SET NO-SUCH-ENCODING\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDictionarySource(c.Aff, "1\nword\n").Unsupported().empty(), c.Supported)
            << c.Aff;
}

TEST(DictionarySourceTest, TellsADicThatHoldsNoWords) {
    EXPECT_TRUE(DicHoldsWords("2\nword\nother\n"));
    // The literal is split because a hex escape takes in all hex digits that follow: "\xBF1" would
    // be read as one escape. The last word also counts without a line end.
    EXPECT_TRUE(DicHoldsWords("\xEF\xBB\xBF"
                              "1\nword"));
    // The first line has to be a number, so "words" makes the text hold nothing even though a word
    // follows. A count alone, or one followed by blank lines, is not enough either.
    for (const char* empty : {"", "0\n", "3\n", "3\n\n  \n", "words\nword\n", "1"})
        EXPECT_FALSE(DicHoldsWords(empty)) << empty;
}

} // namespace
