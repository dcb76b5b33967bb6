/*
 * Checks the recorded set of findings that lets a run report just what is new. The set works by
 * count: each recorded copy of an identity can be taken once, and what nobody takes stays in
 * Untaken. The tests go from a set built in memory, through a save and load round trip, to files
 * that Load must refuse and targets that CheckTarget or Save must refuse. Entry and Document build
 * the JSON for the later load tests, so a case can spoil one value and keep the rest valid.
 */
#include "cli/Baseline.h"

#include "TestUtil.h"
#include "core/FileUtil.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const TFindingIdentity Teh{"QM2002", "Main.cpp", "comment", "teh"};
const TFindingIdentity Adress{"QM2001", "Main.dfm", "btnSave.Hint", "adress"};

TEST(BaselineTest, MatchesByCountSoExtraCopiesAreNew) {
    // Teh is recorded twice, so its third take fails. That leaves Taken at 2 and Untaken at 1, the
    // Adress nobody asked for; refused takes do not change either number.
    TBaseline baseline({Teh, Teh, Adress});
    EXPECT_TRUE(baseline.Takes(Teh));
    EXPECT_TRUE(baseline.Takes(Teh));
    EXPECT_FALSE(baseline.Takes(Teh));
    // Code, context and word agree with Teh, but the path is part of the identity, so this is
    // another finding.
    EXPECT_FALSE(baseline.Takes({"QM2002", "Other.cpp", "comment", "teh"}));
    EXPECT_EQ(baseline.Taken(), 2);
    EXPECT_EQ(baseline.Untaken(), 1);
}

TEST(BaselineTest, ASavedBaselineLoadsAsItWas) {
    TTempDir dir;
    // The two equal entries must survive the file as a count of 2. Merged into one without it,
    // Untaken would be 2 and the second take of Teh would fail.
    TBaseline({Adress, Teh, Teh}).Save(dir / "b.json");
    TBaseline loaded = TBaseline::Load(dir / "b.json");
    EXPECT_EQ(loaded.Untaken(), 3);
    EXPECT_TRUE(loaded.Takes(Adress));
    EXPECT_TRUE(loaded.Takes(Teh));
    EXPECT_TRUE(loaded.Takes(Teh));
    EXPECT_FALSE(loaded.Takes(Teh));
}

TEST(BaselineTest, WhatIsNoBaselineIsRefusedWithItsName) {
    TTempDir dir;
    // The contents get closer to a real baseline step by step: no text, the wrong outer type, no
    // version marker, no findings, an entry that lacks fields, and at last a complete entry whose
    // count of 0 is below the smallest allowed.
    for (const char* content :
         {"", "[]", "{\"findings\": []}", "{\"quillmarkBaseline\": 1}",
          "{\"quillmarkBaseline\": 1, \"findings\": [{\"code\": \"QM2002\"}]}",
          "{\"quillmarkBaseline\": 1, \"findings\": [{\"code\": \"A\", \"path\": \"\", "
          "\"context\": \"\", \"word\": \"\", \"count\": 0}]}"}) {
        WriteTestFile(dir / "b.json", content);
        try {
            TBaseline::Load(dir / "b.json");
            ADD_FAILURE() << content;
        } catch (const EBaselineError& e) {
            EXPECT_NE(std::string(e.what()).find(dir / "b.json"), std::string::npos);
        }
    }
    EXPECT_THROW(TBaseline::Load(dir / "missing.json"), EBaselineError);
}

// The count is text and goes in without quotes, so a case can write -1, 1.5 or a number that no
// int could carry.
std::string Entry(const std::string& count, const char* word = "teh") {
    return std::string(R"({"code": "QM2002", "path": "a.cpp", "context": "comment", "word": ")") +
           word + R"(", "count": )" + count + "}";
}

std::string Document(const std::string& findings) {
    return R"({"quillmarkBaseline": 1, "findings": )" + findings + "}";
}

// Each shape is refused with what is wrong and where, in words of this program.
TEST(BaselineTest, OtherShapesAreRefusedSayingWhatAndWhere) {
    struct TCase {
        std::string Content;
        const char* Says;
    };
    // 4294967297 is 2^32 + 1 and would become a valid 1 if it were cut to 32 bits before the range
    // check. 2147483648 is one above the largest count allowed. Entries are numbered from 1, so
    // the -1 that follows a good entry is reported at entry 2.
    const TCase cases[] = {
        {Document("{\"a\": " + Entry("1") + "}"), "\"findings\" is not a list"},
        {Document("[" + Entry("4294967297") + "]"), "findings entry 1: \"count\" is not a whole"},
        {Document("[" + Entry("1") + ", " + Entry("-1") + "]"), "findings entry 2: \"count\""},
        {Document("[" + Entry("1.5") + "]"),
         "\"count\" is not a whole number from 1 to 2147483647"},
        {Document("[" + Entry("2147483648") + "]"), "\"count\""},
        {Document("[[]]"), "findings entry 1 is not an object"},
        {Document(R"([{"code": "QM2002", "path": "a", "context": "c", "word": 3, "count": 1}])"),
         "findings entry 1: \"word\" is not a text"},
        {R"({"quillmarkBaseline": "1", "findings": []})", "another version"},
        {"[]", "not a baseline of this program"},
        {"{\"quillmarkBaseline\": 1, \"findings\": [", "parse error at line 1"},
    };
    TTempDir dir;
    for (const TCase& c : cases) {
        WriteTestFile(dir / "b.json", c.Content);
        try {
            TBaseline::Load(dir / "b.json");
            ADD_FAILURE() << c.Content;
        } catch (const EBaselineError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("baseline " + (dir / "b.json") + " cannot be used: "))
                << message;
            EXPECT_NE(message.find(c.Says), std::string::npos) << message;
            // The JSON library puts this tag in front of its own messages; a user should see the
            // reason without it.
            EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
        }
    }
}

TEST(BaselineTest, LargestCountsAddUpWithoutOverflow) {
    TTempDir dir;
    WriteTestFile(dir / "b.json",
                  Document("[" + Entry("2147483647") + ", " + Entry("2147483647") + "]"));
    // Both entries have the same identity, so their counts must add up and not replace each other:
    // 2 * 2147483647 = 4294967294, which a signed 32-bit sum cannot hold.
    EXPECT_EQ(TBaseline::Load(dir / "b.json").Untaken(), 4294967294LL);
}

TEST(BaselineTest, ABaselineSavedAsUtf16IsRead) {
    TTempDir dir;
    const std::string text = Document("[" + Entry("2") + "]");
    // FF FE is the byte order mark of little-endian UTF-16. After it each character is its own
    // byte and a zero byte, which is right here because the text is pure ASCII.
    std::string utf16 = "\xFF\xFE";
    for (const char c : text)
        utf16 += std::string{c, '\0'};
    WriteTestFile(dir / "b.json", utf16);
    EXPECT_EQ(TBaseline::Load(dir / "b.json").Untaken(), 2);
}

// A baseline is written only to a new path or over a regular file that the run does not read.
TEST(BaselineTest, ATargetThatIsAnInputOrNoRegularFileIsRefused) {
    TTempDir dir;
    WriteTestFile(dir / "MyApp.cbproj", "<Project/>");
    WriteTestFile(dir / "old.json", "{}");
    // The link's own path is not among the inputs, so comparing names is not enough: writing
    // through it would replace the project file.
    std::filesystem::create_symlink(dir / "MyApp.cbproj", dir / "link.json");
    const std::vector<std::string> inputs{dir / "MyApp.cbproj", dir / "Main.cpp"};
    struct TCase {
        std::string Target;
        const char* Says; // nullptr: taken
    };
    const TCase cases[] = {
        {"/dev/null", "it is no regular file"},
        {dir.Path(), "it is a folder"},
        {dir / "MyApp.cbproj", "the run reads that file"},
        {dir / "link.json", "which the run reads"},
        {dir / "old.json", nullptr},
        {dir / "new.json", nullptr},
    };
    for (const TCase& c : cases) {
        try {
            TBaseline::CheckTarget(c.Target, inputs);
            EXPECT_EQ(c.Says, nullptr) << c.Target;
        } catch (const EBaselineError& e) {
            // This has to stop the test, because the find below must not be given a null pointer.
            ASSERT_NE(c.Says, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Target), std::string::npos) << e.what();
        }
    }
    // Opening a FIFO for writing normally waits until somebody reads it, so the refusal must come
    // before the open or the test would hang. CheckTarget is not called here: Save has to refuse
    // by itself.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_THROW(TBaseline({Teh}).Save(dir / "fifo"), EBaselineError);
    EXPECT_EQ(PathKindOf(dir / "fifo"), TPathKind::Special);
    EXPECT_EQ(ReadTestFile(dir / "MyApp.cbproj"), "<Project/>");
}

} // namespace
