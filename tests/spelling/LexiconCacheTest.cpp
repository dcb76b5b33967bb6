/*
 * Checks when the cache hands out the lexicon it already has and when it loads a new one. A small
 * dictionary is written to a temporary folder, and each test asks for it through one helper, then
 * changes settings, files or words between the calls.
 */
#include "spelling/LexiconCache.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

class LexiconCache : public testing::Test {
protected:
    void SetUp() override {
        WriteTestFile(FDir / "xx.aff", "SET UTF-8\n");
        WriteTestFile(FDir / "xx.dic", "2\ncat\ndog\n");
        FOptions = {FDir.Path(), {"xx"}, {"Brwon"}, "cp1252", FDir / "cache"};
    }

    bool Reused(const TDictionaryOptions& options) {
        bool reused = false;
        FLast = FCache.Get(options, reused);
        return reused;
    }

    TTempDir FDir;
    TDictionaryOptions FOptions;
    TLexiconCache FCache;
    std::shared_ptr<TLexicon> FLast;
};

TEST_F(LexiconCache, KeepsTheLexiconWhileSettingsAndFilesStayTheSame) {
    EXPECT_FALSE(Reused(FOptions));
    // Holding the first lexicon keeps its address from being used again, so equal pointers mean
    // the same object.
    const auto first = FLast;
    EXPECT_TRUE(Reused(FOptions));
    EXPECT_EQ(FLast, first);

    TDictionaryOptions other = FOptions;
    other.IgnoreWords = {};
    EXPECT_FALSE(Reused(other));
    other.FallbackCodepage = "cp1250";
    EXPECT_FALSE(Reused(other));
    EXPECT_TRUE(Reused(other));
}

TEST_F(LexiconCache, ADictionaryFileChangedLoadsAnew) {
    EXPECT_FALSE(Reused(FOptions));
    const auto path = FDir / "xx.dic";
    WriteTestFile(path, "3\ncat\ndog\nbird\n");
    // The time is moved on by two seconds so that the change shows even where file times are
    // coarse.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(2));
    EXPECT_FALSE(Reused(FOptions));
    EXPECT_TRUE(FLast->Knows("bird"));
}

// An added word is known at once, and the settings that then list it still fit the lexicon.
TEST_F(LexiconCache, AddedWordsCountAsIgnoreWords) {
    EXPECT_FALSE(Reused(FOptions));
    EXPECT_FALSE(FLast->Knows("teh"));
    FCache.AddWord("teh");
    EXPECT_TRUE(FLast->Knows("Teh"));
    FOptions.IgnoreWords.push_back("teh");
    EXPECT_TRUE(Reused(FOptions));
    // Brwon is gone from the list, so the lexicon loaded with it no longer fits.
    FOptions.IgnoreWords = {"teh"};
    EXPECT_FALSE(Reused(FOptions));
    EXPECT_FALSE(FLast->Knows("brwon"));
}

} // namespace
