/*
 * Tests the word form file from both ends: BuildWordFormFile turns a TWordFormContents into bytes,
 * the tests write them to a temporary folder, and TWordFormFile opens them and answers Lookup with
 * known, unknown or ask Hunspell. Its constructor takes the expected stamp and a function that
 * yields the source key. That function is to be called only when the stamps do not settle the
 * matter, which the tests observe with a counter or with a function that fails when called.
 */
#include "spelling/WordFormFile.h"

#include "TestUtil.h"
#include "core/FileUtil.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t Stamp = 0x5151;
constexpr std::uint64_t Key = 0x4242;

TWordFormContents Contents() {
    TWordFormContents contents;
    // Each accepted letter case is an entry of its own: Paris stands without paris and café
    // without Café, and Lookup has to tell them apart.
    contents.Accepted = {"hello",  "Hello",  "HELLO", "Paris", "PARIS", "NASA",
                         "iPhone", "IPHONE", "café",  "CAFÉ",  "don't", "straße"};
    // A word with one of these characters is left to Hunspell, as 1st and e-mail show. The
    // straight apostrophe is not among them, so don't is answered from the file while don’t is
    // not.
    contents.HunspellCharacters = {'0', '1', '-', '.', U'’'};
    contents.SourceKey = Key;
    contents.SourceStamp = Stamp;
    return contents;
}

// Passed where the key must not be needed. Being called is the failure; the 0 only satisfies the
// return type and differs from Key.
std::uint64_t NoKey() {
    ADD_FAILURE() << "the contents were read although the stamps matched";
    return 0;
}

class WordFormFileTest : public testing::Test {
protected:
    std::string Write(const TWordFormContents& contents) {
        const std::string path = FDir / "words.qmwords";
        WriteTestFile(path, BuildWordFormFile(contents));
        return path;
    }

    TTempDir FDir;
};

TEST_F(WordFormFileTest, AnswersEachLetterCaseAsFiled) {
    const TWordFormFile file(Write(Contents()), Stamp, NoKey);
    // The byte E9 alone is not valid UTF-8 and the emoji lies beyond U+FFFF; both words go to
    // Hunspell. The letters of жук occur in no entry, which here is enough to call it unknown.
    const struct {
        const char* Word;
        TWordVerdict Verdict;
    } cases[] = {
        {"hello", TWordVerdict::Known},         {"Hello", TWordVerdict::Known},
        {"HELLO", TWordVerdict::Known},         {"hELLO", TWordVerdict::Unknown},
        {"Paris", TWordVerdict::Known},         {"paris", TWordVerdict::Unknown},
        {"PARIS", TWordVerdict::Known},         {"NASA", TWordVerdict::Known},
        {"Nasa", TWordVerdict::Unknown},        {"iPhone", TWordVerdict::Known},
        {"Iphone", TWordVerdict::Unknown},      {"IPHONE", TWordVerdict::Known},
        {"café", TWordVerdict::Known},          {"Café", TWordVerdict::Unknown},
        {"CAFÉ", TWordVerdict::Known},          {"don't", TWordVerdict::Known},
        {"straße", TWordVerdict::Known},        {"hell", TWordVerdict::Unknown},
        {"helloo", TWordVerdict::Unknown},      {"", TWordVerdict::Unknown},
        {"e-mail", TWordVerdict::AskHunspell},  {"1st", TWordVerdict::AskHunspell},
        {"don’t", TWordVerdict::AskHunspell},   {"etc.", TWordVerdict::AskHunspell},
        {"caf\xE9", TWordVerdict::AskHunspell}, {"a\xF0\x9F\x98\x80", TWordVerdict::AskHunspell},
        {"жук", TWordVerdict::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file.Lookup(c.Word), c.Verdict) << c.Word;
}

TEST_F(WordFormFileTest, EmptyWordAndForeignLettersFollowTheDictionary) {
    TWordFormContents contents = Contents();
    contents.EmptyAccepted = true;
    // A dictionary in a code page cannot take every letter: those it never uses go to Hunspell.
    contents.Utf8 = false;
    const TWordFormFile file(Write(contents), Stamp, NoKey);
    EXPECT_EQ(file.Lookup(""), TWordVerdict::Known);
    EXPECT_EQ(file.Lookup("жук"), TWordVerdict::AskHunspell);
    // Every letter of cafés occurs in some accepted word, the s in straße for one, so the file can
    // answer without Hunspell.
    EXPECT_EQ(file.Lookup("cafés"), TWordVerdict::Unknown);
}

TEST_F(WordFormFileTest, SameContentsGiveTheSameBytes) {
    TWordFormContents shuffled = Contents();
    // The order of Accepted must not show in the bytes.
    std::reverse(shuffled.Accepted.begin(), shuffled.Accepted.end());
    EXPECT_EQ(BuildWordFormFile(Contents()), BuildWordFormFile(shuffled));
}

TEST_F(WordFormFileTest, DamagedOrForeignFilesAreRefused) {
    const std::string sound = BuildWordFormFile(Contents());
    auto flipped = [&](size_t offset) {
        std::string bytes = sound;
        // Flips one bit and keeps the length, so a check of the size alone cannot catch these
        // cases.
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x20);
        return bytes;
    };
    // The offsets are tied to the layout that the builder writes. If the layout changes they must
    // move with it, or a case no longer damages what its name says.
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", sound.substr(0, sound.size() - 1)},
        {"longer", sound + "x"},
        {"header only", sound.substr(0, 64)},
        {"other magic", flipped(0)},
        {"other version", flipped(8)},
        {"a word changed", flipped(sound.size() - 3)},
        {"a count changed", flipped(41)},
        {"a slot changed", flipped(sound.size() / 2)},
    };
    for (const auto& c : cases) {
        const std::string path = FDir / "damaged.qmwords";
        WriteTestFile(path, c.Bytes);
        // Stamp and key both match here, so the refusal can only come from the bytes themselves.
        EXPECT_THROW(TWordFormFile(path, Stamp, [] { return Key; }), EWordFormFileError) << c.Name;
    }
    EXPECT_THROW(TWordFormFile(FDir / "missing.qmwords", Stamp, NoKey), EInOutError);
}

TEST_F(WordFormFileTest, OtherStampsAskForTheContents) {
    const std::string path = Write(Contents());
    // Counts the calls of the key function; the comma expression adds one and then returns Key.
    int asked = 0;
    // Copied or touched, the same files: the contents decide.
    EXPECT_NO_THROW(TWordFormFile(path, Stamp + 1, [&] { return ++asked, Key; }));
    EXPECT_EQ(asked, 1);
    // Files written since: refused.
    EXPECT_THROW(TWordFormFile(path, Stamp + 1, [] { return Key + 1; }), EWordFormFileError);
    // No stamp (a file missing): only the contents can tell.
    EXPECT_NO_THROW(TWordFormFile(path, 0, [&] { return ++asked, Key; }));
    // A stamp of 0 settles nothing, so the key was asked for once more. The refused opening above
    // has a function that does not count.
    EXPECT_EQ(asked, 2);
}

} // namespace
