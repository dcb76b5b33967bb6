#include "spelling/UnknownWordKinds.h"
#include "spelling/Words.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace {

// A dictionary of a few words that, like Hunspell, also knows them with a capital.
struct TFakeDictionary {
    std::set<std::string> Words{"global",   "buffer", "header",  "file",      "public",
                                "publicly", "ally",   "receive", "command",   "sequence",
                                "Gilbert",  "whit",   "space",   "whitespace"};
    TKnowsWords Knows() const {
        return [this](const std::vector<std::string>& words) {
            std::vector<bool> known;
            for (std::string word : words) {
                bool found = Words.contains(word);
                if (!word.empty())
                    word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
                known.push_back(found || Words.contains(word));
            }
            return known;
        };
    }
};

TEST(UnknownWordKinds, NamesStandInsideASentence) {
    struct TCase {
        std::string_view Text;
        std::string_view Word;
        bool Name;
    };
    const TCase cases[] = {
        {"written by Arnaud Meunier", "Meunier", true},
        {"written by Arnaud Meunier", "Arnaud", true},
        {"thanks, Galibert's tables", "Galibert's", true},
        {"Version 2\n Rigter", "Rigter", true},
        {"Basicly it works", "Basicly", false},          // the start of the text
        {"It works. Basicly it does", "Basicly", false}, // after a full stop
        {"see: Comand", "Comand", false},                // after a colon
        {"* Initalise it", "Initalise", false},          // after comment decoration
        {"the (Meunier) tables", "Meunier", false},      // right after a bracket
        {"written by meunier", "meunier", false},        // not capitalised
        {"written by MEUNIER", "MEUNIER", false},
    };
    for (const TCase& c : cases) {
        const size_t offset = c.Text.rfind(c.Word);
        EXPECT_EQ(IsNameInSentence(c.Text, offset, c.Word), c.Name) << c.Text;
    }
}

TEST(UnknownWordKinds, AbbreviationsWithLowerCaseAfterThem) {
    for (const char* word : {"NULLs", "FIFOing", "DXbuffer", "IXl"})
        EXPECT_TRUE(IsAbbreviationLed(word)) << word;
    for (const char* word : {"Buffer", "NULL", "buffer", "DXbuffer2", "XmlParser", "aBC"})
        EXPECT_FALSE(IsAbbreviationLed(word)) << word;
}

TEST(UnknownWordKinds, PluralsOfAbbreviations) {
    for (const char* word : {"NULLs", "CPUs", "TUs"})
        EXPECT_TRUE(IsAbbreviationPlural(word)) << word;
    for (const char* word : {"Ns", "NULLS", "Nulls", "FIFOing", "NULLes"})
        EXPECT_FALSE(IsAbbreviationPlural(word)) << word;
}

TEST(UnknownWordKinds, KnownWordsLedByAFewConsonants) {
    const TFakeDictionary dictionary;
    for (const char* word : {"rbuffer", "fsfile", "clrfile", "xzfile"})
        EXPECT_TRUE(IsLetterLedWord(word, dictionary.Knows())) << word;
    // A doubled first letter, a vowel in the lead, a lead of four, a rest too short or unknown,
    // a capital.
    for (const char* word : {"ffile", "afile", "strxfile", "rall", "rbufer", "Rbuffer"})
        EXPECT_FALSE(IsLetterLedWord(word, dictionary.Knows())) << word;
}

TEST(UnknownWordKinds, PrefixedKnownWords) {
    const TFakeDictionary dictionary;
    for (const char* word : {"unfile", "Rebuffer", "deheader", "subspace", "prefile", "nonglobal"})
        EXPECT_TRUE(IsPrefixedKnownWord(word, dictionary.Knows())) << word;
    // A stem too short or unknown, a prefix English does not write so.
    for (const char* word : {"reall", "refiel", "antiglobal"})
        EXPECT_FALSE(IsPrefixedKnownWord(word, dictionary.Knows())) << word;
}

TEST(UnknownWordKinds, SecondNamesFollowANameInsideASentence) {
    EXPECT_TRUE(IsAfterNameInSentence("written by Andreas Arens", 19, "Arens"));
    EXPECT_FALSE(IsAfterNameInSentence("see the Refernce Manual", 8, "Refernce"));
    EXPECT_FALSE(IsAfterNameInSentence("Andreas Arens wrote it", 8, "Arens"));
    EXPECT_FALSE(IsAfterNameInSentence("by Andreas arens", 11, "arens"));
}

TEST(UnknownWordKinds, RunTogetherWordsAreTwoKnownWordsOfThreeLettersOrMore) {
    const TFakeDictionary dictionary;
    struct TCase {
        const char* Word;
        std::vector<size_t> Splits;
    };
    const TCase cases[] = {
        {"globalbuffer", {6}},
        {"Headerfile", {6}},
        {"publically", {6}},
        {"whitspace", {4}},
        // "fileX" is no word, "af" too short, camel case is left to its own rule.
        {"headerfileX", {}},
        {"afile", {}},
        {"globalBuffer", {}},
        {"buffer", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RunTogetherSplits(c.Word, dictionary.Knows()), c.Splits) << c.Word;
}

TEST(UnknownWordKinds, SlipsOfTheKeyboardLeadToAKnownWord) {
    const TFakeDictionary dictionary;
    // Changed, swapped, left out, added; a capital stays one, so names are reached too.
    for (const char* word : {"recieve", "Sequense", "Comand", "commmand", "Gilbrt", "whitspace"})
        EXPECT_TRUE(IsOneSlipFromKnown(word, dictionary.Knows())) << word;
    for (const char* word : {"Meunier", "globalbuffer", "publically"})
        EXPECT_FALSE(IsOneSlipFromKnown(word, dictionary.Knows())) << word;
    // Letters outside ASCII: no guess is made, the word stays a typo.
    EXPECT_TRUE(IsOneSlipFromKnown("Größe", dictionary.Knows()));
}

TEST(UnknownWordKinds, TwoNeighbouringLettersTooManyInsideAWord) {
    const TFakeDictionary dictionary;
    EXPECT_TRUE(HasTwoLettersTooMany("publically", dictionary.Knows()));
    EXPECT_TRUE(HasTwoLettersTooMany("fxyile", dictionary.Knows()));
    // No known word left, a prefix, an ending, two letters apart.
    for (const char* word : {"globalbuffer", "xyfile", "filexy", "fxilye", "pxublicyly"})
        EXPECT_FALSE(HasTwoLettersTooMany(word, dictionary.Knows())) << word;
}

TEST(UnknownWordKinds, MisspellingsAreTheSlipsOfAWriterUnsureOfTheSpelling) {
    const TFakeDictionary dictionary;
    // A vowel changed or added, a letter doubled, undoubled or too many, two letters swapped.
    for (const char* word : {"globel", "whitspace", "Comand", "commmand", "recieve"})
        EXPECT_TRUE(IsOneSlipFromKnown(word, dictionary.Knows(), TSlipKinds::SpellingOnly)) << word;
    // Only where asked: whitspace lacks its e at offset 4.
    auto at = [](size_t wanted) { return [wanted](size_t offset) { return offset == wanted; }; };
    EXPECT_TRUE(
        IsOneSlipFromKnown("whitspace", dictionary.Knows(), TSlipKinds::SpellingOnly, at(4)));
    EXPECT_FALSE(
        IsOneSlipFromKnown("whitspace", dictionary.Knows(), TSlipKinds::SpellingOnly, at(2)));
    // A neighbouring key or a letter that sounds alike in place of a consonant.
    for (const char* word : {"bufger", "hesder", "Sequense"}) {
        EXPECT_FALSE(IsOneSlipFromKnown(word, dictionary.Knows(), TSlipKinds::SpellingOnly))
            << word;
        EXPECT_TRUE(IsOneSlipFromKnown(word, dictionary.Knows())) << word;
    }
}

} // namespace
