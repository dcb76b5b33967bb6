#include "spelling/ProjectVocabulary.h"

#include <gtest/gtest.h>

namespace {

TProjectVocabulary VocabularyOf(std::string_view source, std::string_view form = "") {
    TIdentifierCounts counts;
    counts.AddSource(source);
    counts.AddForm(form);
    return TProjectVocabulary(counts);
}

struct TKnowsCase {
    const char* Word;
    bool Known;
};

class ProjectVocabularyKnows : public testing::TestWithParam<TKnowsCase> {};

// ptrlen occurs once; rinex is a part of two identifiers, gps of one used twice, html and
// parser of one used twice; solo and piece of one used once; comment and literal words are
// not code.
TEST_P(ProjectVocabularyKnows, IdentifiersAsWrittenAndPartsSeenTwiceInAnyCase) {
    const TProjectVocabulary vocabulary =
        VocabularyOf("int ptrlen = ReadRinexHeader(SYS_GPS) + RinexVersion + SYS_GPS;\n"
                     "HTMLParser a, b; HTMLParser c; SoloPiece_x s; // commentword\n"
                     "const char* t = \"literalword\";\n",
                     "object frmViewr: TfrmViewr\n  Caption = 'captionword'\n"
                     "  inherited btnOk: TButton\n  end\nend\n");
    EXPECT_EQ(vocabulary.Knows(GetParam().Word), GetParam().Known) << GetParam().Word;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ProjectVocabularyKnows,
    testing::Values(TKnowsCase{"ptrlen", true}, TKnowsCase{"Ptrlen", false},
                    TKnowsCase{"rinex", true}, TKnowsCase{"RINEX", true}, TKnowsCase{"gps", true},
                    TKnowsCase{"html", true}, TKnowsCase{"Parser", true}, TKnowsCase{"Solo", false},
                    TKnowsCase{"piece", false}, TKnowsCase{"SoloPiece_x", true},
                    TKnowsCase{"frmViewr", true}, TKnowsCase{"viewr", true},
                    TKnowsCase{"btnOk", true}, TKnowsCase{"TButton", true},
                    TKnowsCase{"commentword", false}, TKnowsCase{"literalword", false},
                    TKnowsCase{"captionword", false}, TKnowsCase{"Caption", false}),
    [](const auto& info) { return std::string(info.param.Word); });

TEST(ProjectVocabulary, CountsIdentifiersAndTheirPartsSeenTwiceOnce) {
    // Identifiers: int, a, b, gpsTime, GpsFix, GPS; parts seen twice: gps (three times), int
    // (twice, but an identifier already).
    const TProjectVocabulary vocabulary = VocabularyOf("int a; int b; gpsTime GpsFix GPS");
    EXPECT_EQ(vocabulary.Count(), 7);
}

TEST(ProjectVocabulary, MergedCountsAddUp) {
    TIdentifierCounts first;
    first.AddSource("rinexA = 1;");
    TIdentifierCounts second;
    second.AddSource("rinexB = 2;");
    EXPECT_FALSE(TProjectVocabulary(first).Knows("rinex"));
    first.Merge(second);
    EXPECT_TRUE(TProjectVocabulary(first).Knows("rinex"));
}

// Comment words are counted in any letter case, across merged files; code, literals and words
// shorter than three letters are not comment words.
TEST(ProjectVocabulary, WordsTheCommentsUseThreeTimesAreHabits) {
    TIdentifierCounts first;
    first.AddSource("// Decle one\n/* a decle,\n   two DECLE's */ int decles = 0;\n"
                    "f(\"changeline changeline changeline\"); // ab ab ab changeline");
    TIdentifierCounts second;
    second.AddSource("// the changeline again\n// changeline\n");
    EXPECT_TRUE(TProjectVocabulary(first).IsCommentHabit("decle"));
    EXPECT_TRUE(TProjectVocabulary(first).IsCommentHabit("Decle"));
    EXPECT_FALSE(TProjectVocabulary(first).IsCommentHabit("decles"));
    EXPECT_FALSE(TProjectVocabulary(first).IsCommentHabit("changeline"));
    EXPECT_FALSE(TProjectVocabulary(first).IsCommentHabit("ab"));
    first.Merge(second);
    EXPECT_TRUE(TProjectVocabulary(first).IsCommentHabit("changeline"));
}

// What the project writes: its comment words in any number, and identifier parts seen twice;
// not what only its literals or a single identifier hold.
TEST(ProjectVocabulary, WordsTheProjectWritesAreItsCommentWordsAndIdentifierParts) {
    TIdentifierCounts counts;
    counts.AddSource("// Receive once\nint ReadSequence = SequenceLength + OnlyOnce;\n"
                     "f(\"literal words\");\n");
    const TProjectVocabulary vocabulary(counts);
    for (const char* written : {"receive", "RECEIVE", "sequence", "Sequence"})
        EXPECT_TRUE(vocabulary.Writes(written)) << written;
    for (const char* unwritten : {"literal", "length", "read", "onlyonce"})
        EXPECT_FALSE(vocabulary.Writes(unwritten)) << unwritten;
}

} // namespace

namespace {

// Counts gathered by three threads make the vocabulary of the same files counted by one: a part
// seen once in each of two threads is seen twice, and so is a comment word.
TEST(ProjectVocabularyFromCounts, ThreadsCountAsOne) {
    const char* sources[] = {"int ReadRinexHeader; // the spelled word, spelled\n",
                             "int RinexVersion, ptrlen; // spelled once more\n",
                             "HTMLParser p; GpsTime t; // seperate\n"};
    std::vector<TIdentifierCounts> slots(3);
    TIdentifierCounts one;
    for (size_t i = 0; i < 3; ++i) {
        slots[i].AddSource(sources[i]);
        one.AddSource(sources[i]);
    }
    const TProjectVocabulary merged = TProjectVocabulary::FromCounts(std::move(slots));
    const TProjectVocabulary whole(std::move(one));
    EXPECT_EQ(merged.Count(), whole.Count());
    for (const char* word :
         {"rinex", "ptrlen", "html", "gps", "header", "spelled", "seperate", "word", "once"}) {
        EXPECT_EQ(merged.Knows(word), whole.Knows(word)) << word;
        EXPECT_EQ(merged.Writes(word), whole.Writes(word)) << word;
        EXPECT_EQ(merged.IsCommentHabit(word), whole.IsCommentHabit(word)) << word;
    }
    EXPECT_TRUE(merged.Knows("rinex"));
    EXPECT_TRUE(merged.IsCommentHabit("spelled"));
    EXPECT_EQ(TProjectVocabulary::FromCounts({}).Count(), 0);
}

} // namespace
