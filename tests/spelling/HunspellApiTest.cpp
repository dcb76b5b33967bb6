#include "spelling/HunspellApi.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// These tests use the system's real libhunspell with dictionaries written here; the conditions
// that need a process of their own (another library, another executable folder) are tested in
// HunspellProbeTest.cpp.

namespace {

class HunspellDictionary : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HunspellAvailable()) << "libhunspell is not installed";
        // The same words twice: once in UTF-8, once in Latin-1 (é is 0xE9, ï is 0xEF).
        WriteTestFile(FDir / "utf.aff", "SET UTF-8\nTRY esianrtolcdugmfphbyvkwzqjxé\n");
        WriteTestFile(FDir / "utf.dic", "3\ncafé\nnaïve\nhello\n");
        WriteTestFile(FDir / "latin.aff", "SET ISO8859-1\nTRY esianrtolcdugmfphbyvkwzqjx\xE9\n");
        WriteTestFile(FDir / "latin.dic", "3\ncaf\xE9\nna\xEFve\nhello\n");
    }

    THunspell Open(const std::string& name) {
        return THunspell(FDir / (name + ".aff"), FDir / (name + ".dic"), name);
    }

    TTempDir FDir;
};

TEST_F(HunspellDictionary, Utf8DictionaryTakesWordsAsTheyAre) {
    THunspell dictionary = Open("utf");
    EXPECT_EQ(dictionary.Encoding(), "utf-8");
    EXPECT_EQ(dictionary.Language(), "utf");
    EXPECT_TRUE(dictionary.Spell("café"));
    EXPECT_TRUE(dictionary.Spell("naïve"));
    EXPECT_FALSE(dictionary.Spell("cafe"));
    EXPECT_FALSE(dictionary.Spell("helo"));
}

TEST_F(HunspellDictionary, Latin1DictionaryConvertsWordsBothWays) {
    THunspell dictionary = Open("latin");
    EXPECT_EQ(dictionary.Encoding(), "iso8859-1");
    EXPECT_TRUE(dictionary.Spell("café"));
    EXPECT_TRUE(dictionary.Spell("naïve"));
    EXPECT_TRUE(dictionary.Spell("hello"));
    // Dropping what Latin-1 cannot hold would turn this into café.
    EXPECT_FALSE(dictionary.Spell("café\u65e5"));

    std::vector<std::string> suggestions;
    dictionary.Suggest("cafe", suggestions, 5);
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "café"), suggestions.end());
}

TEST_F(HunspellDictionary, SuggestAppendsAtMostMaxCount) {
    THunspell dictionary = Open("utf");
    std::vector<std::string> list = {"kept"};
    dictionary.Suggest("helo", list, 0);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
    dictionary.Suggest("helo", list, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "hello"}));
    dictionary.Suggest("helo", list, 10);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "hello", "hello"}));
}

TEST_F(HunspellDictionary, MissingFilesNameTheDicPath) {
    WriteTestFile(FDir / "onlyaff.aff", "SET UTF-8\n");
    WriteTestFile(FDir / "onlydic.dic", "1\nword\n");
    for (const std::string name : {"onlyaff", "onlydic", "none"}) {
        const std::string dicPath = FDir / (name + ".dic");
        try {
            THunspell dictionary(FDir / (name + ".aff"), dicPath, name);
            ADD_FAILURE() << name << " loaded";
        } catch (const EHunspellError& e) {
            EXPECT_EQ(e.what(), "Dictionary files not found: " + dicPath);
        }
    }
}

} // namespace
