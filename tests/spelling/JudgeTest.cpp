/*
 * Checks the two questions the typo judge answers about a word: whether it is likely no typo, and
 * which rank and correction it gets. A fake lookup with a few words takes the dictionary's place,
 * and a bench joins it with a misspelling list, a guesser and a memo. Two tables hold words with
 * their expected verdicts; single tests cover reporting everything, the length limit and the memo,
 * where the lookup's question count shows whether a verdict was reached anew.
 */
#include "spelling/Judge.h"

#include "spelling/MisspellingList.h"
#include "spelling/ProjectVocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The judge asks only a lookup, so a fake with a handful of words shows each verdict.

namespace {

// Matches exactly, letter case included, so a capitalised word is known only if it was put in that
// way.
class TFakeLookup : public TWordLookup {
public:
    explicit TFakeLookup(std::set<std::string> words) : FWords(std::move(words)) {}
    bool Knows(std::string_view word) const override { return FWords.contains(std::string(word)); }
    std::vector<bool> KnowsFirst(const std::vector<std::string>& words) const override {
        // One count per call, however many words it brings; Knows is not counted. The counter is
        // mutable because this method is const.
        ++Questions;
        std::vector<bool> known;
        for (const std::string& word : words)
            known.push_back(FWords.contains(word));
        return known;
    }
    std::uint64_t Generation() const override { return FGeneration; }
    void Add(const std::string& word) {
        FWords.insert(word);
        // The memo test relies on this: a new generation tells that verdicts kept from before may
        // no longer hold.
        ++FGeneration;
    }

    mutable int Questions = 0;

private:
    std::set<std::string> FWords;
    std::uint64_t FGeneration = 0;
};

// A judge of its own lookup, list and vocabulary, as a run builds one.
struct TJudgeBench {
    // Lookup and vocabulary belong to the caller and must outlive the bench. The guesser is built
    // on List and LongWords, the judge on the guesser and Memo, and members are initialised in
    // declaration order, so Guesser and then Judge must stay declared last.
    explicit TJudgeBench(const TWordLookup& lookup, const TProjectVocabulary* vocabulary = nullptr,
                         bool reportAll = false)
        : Guesser(lookup, List, vocabulary, LongWords),
          Judge(lookup, Guesser, {vocabulary, reportAll}, Memo) {}

    TMisspellingList List{
        "recieve->receive\nrecieved->received\nrefrence->reference\nfoward->forward\n"
        "alot->a lot, allot,\nfunciton->function\n"};
    TCommonLongWords LongWords;
    TJudgeMemo Memo;
    TMisspellingGuesser Guesser;
    TTypoJudge Judge;
};

struct TVerdictCase {
    const char* Word;
    // Must contain Word: its first occurrence gives the position passed to the judge, and a word
    // not found would pass npos.
    const char* Text;
    TRule Rule;
    bool NoTypo;
};

class JudgeVerdicts : public testing::TestWithParam<TVerdictCase> {};

TEST_P(JudgeVerdicts, TellTyposFromNamesTermsAndCode) {
    // Known parts alone do not settle a verdict: headerfile splits into header and file and is no
    // typo, while persistant splits into persist and ant and still is one, with persistent a
    // letter away.
    const TFakeLookup lookup(
        {"receive", "data", "header", "file", "command", "last", "persistent", "persist", "ant"});
    const TJudgeBench bench(lookup);
    const TVerdictCase& c = GetParam();
    EXPECT_EQ(
        bench.Judge.IsLikelyNoTypo(c.Word, c.Text, std::string_view(c.Text).find(c.Word), c.Rule),
        c.NoTypo)
        << c.Word;
}

INSTANTIATE_TEST_SUITE_P(
    Words, JudgeVerdicts,
    testing::Values(TVerdictCase{"recieve", "we recieve it", TRule::UnknownWordInComment, false},
                    TVerdictCase{"NULLs", "two NULLs", TRule::UnknownWordInComment, true},
                    TVerdictCase{"rdata", "the rdata", TRule::UnknownWordInComment, true},
                    TVerdictCase{"lsat", "the lsat one", TRule::UnknownWordInComment, false},
                    TVerdictCase{"headerfile", "a headerfile", TRule::UnknownWordInComment, true},
                    TVerdictCase{"persistant", "persistant state", TRule::UnknownWordInComment,
                                 false},
                    TVerdictCase{"Meunier", "by Meunier", TRule::UnknownWordInComment, true},
                    TVerdictCase{"Comand", "Comand", TRule::UnknownWordInComment, false},
                    TVerdictCase{"Zork", "Zork", TRule::UnknownWordInString, true},
                    TVerdictCase{"qzx", "a qzx", TRule::UnknownWordInComment, true},
                    // A slip needs a stem of three letters: zor is no slip of or.
                    TVerdictCase{"zor", "a zor", TRule::UnknownWordInComment, true}),
    [](const auto& info) { return std::string(info.param.Word); });

using TRank = TUnknownWordVerdict::TRank;

struct TRankCase {
    const char* Word;
    const char* Text;
    TRank Rank;
    const char* Correction;
};

class JudgeRanks : public testing::TestWithParam<TRankCase> {};

// Likely misspellings come first and are never hidden, whatever else the word might be; other
// unknown words are hidden by the rules or reported as unknown.
TEST_P(JudgeRanks, LikelyMisspellingsAreNeverHidden) {
    TIdentifierCounts counts;
    counts.AddSource("int Recieved; fflush(out); // the function, the reference, in other words\n"
                     "// the function, the reference, in other words\n");
    const TProjectVocabulary vocabulary(std::move(counts));
    // Some misspellings could pass as compounds: a and lot are known for alot, for and wad for
    // forwad. Both must still come out as misspellings. The plural functions is not here, so it
    // ranks as unknown although function is known.
    const TFakeLookup lookup({"receive", "received", "reference", "forward", "function", "flush",
                              "into", "other", "words", "header", "file", "a", "lot", "for", "wad",
                              "harmonics"});
    TJudgeBench bench(lookup, &vocabulary);
    // Takes effect although the bench is already built. In harnomics the m and n have changed
    // places around an o, so two letters differ from harmonics, a word the source above does not
    // contain.
    bench.LongWords.Add("harmonics");
    const TRankCase& c = GetParam();
    const TUnknownWordVerdict verdict = bench.Judge.Judge(
        c.Word, c.Text, std::string_view(c.Text).find(c.Word), TRule::UnknownWordInComment);
    EXPECT_EQ(verdict.Rank, c.Rank) << c.Word;
    EXPECT_EQ(verdict.Guess.Correction, c.Correction) << c.Word;
}

// The words serve as test names, so each must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Words, JudgeRanks,
    testing::Values(
        TRankCase{"recieve", "we recieve it", TRank::LikelyMisspelling, "receive"},
        TRankCase{"alot", "alot of it", TRank::LikelyMisspelling, "a lot, allot"},
        // A misspelled identifier vouches for nothing the list knows.
        TRankCase{"Recieved", "counts what is Recieved", TRank::LikelyMisspelling, "Received"},
        // Capitalised inside a sentence, yet a slip of a word the project writes.
        TRankCase{"Refernce", "see the Refernce Manual", TRank::LikelyMisspelling, "Reference"},
        TRankCase{"forwad", "moves forwad", TRank::LikelyMisspelling, "forward"},
        TRankCase{"funtcion", "the funtcion", TRank::LikelyMisspelling, "function"},
        TRankCase{"iinto", "copied iinto it", TRank::LikelyMisspelling, "into"},
        TRankCase{"harnomics", "the harnomics", TRank::LikelyMisspelling, "harmonics"},
        // Code names things with a slip of a word on purpose.
        TRankCase{"fflush", "call fflush", TRank::Hidden, ""},
        TRankCase{"headerfile", "a headerfile", TRank::Hidden, ""},
        TRankCase{"functions", "the functions", TRank::Unknown, ""},
        TRankCase{"Arens", "written by Andreas Arens", TRank::Hidden, ""},
        TRankCase{"qzxv", "a qzxv", TRank::Unknown, ""}),
    [](const auto& info) { return std::string(info.param.Word); });

TEST(Judge, ReportingAllUnknownWordsHidesNone) {
    // Both halves of headerfile are known, which is a reason to hide it as a compound; the bench's
    // third argument overrides that.
    const TFakeLookup lookup({"header", "file"});
    const TJudgeBench bench(lookup, nullptr, true);
    for (const char* word : {"headerfile", "Meunier"})
        EXPECT_EQ(
            bench.Judge.Judge(word, std::string("by ") + word, 3, TRule::UnknownWordInComment).Rank,
            TRank::Unknown)
            << word;
}

TEST(Judge, AWordLongerThanAnyDictionaryWordIsATypoAsItIs) {
    const TFakeLookup lookup({});
    const TJudgeBench bench(lookup);
    // One letter past the limit. The answer must come from the length alone, without a single
    // KnowsFirst call.
    const std::string word(TTypoJudge::LongestGuessed + 1, 'q');
    EXPECT_FALSE(bench.Judge.IsLikelyNoTypo(word, word, 0, TRule{}));
    EXPECT_EQ(lookup.Questions, 0);
}

// A verdict is reached once per word; a word that becomes known, or a new run, asks again.
TEST(Judge, MemoKeepsVerdictsUntilAWordIsAddedOrItIsCleared) {
    TFakeLookup lookup({"header"});
    TJudgeBench bench(lookup);
    const TTypoJudge& judge = bench.Judge;
    TJudgeMemo& memo = bench.Memo;
    const std::string word = "headerfile";
    EXPECT_FALSE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    const int asked = lookup.Questions;
    EXPECT_FALSE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    EXPECT_EQ(lookup.Questions, asked);

    // Now both halves are known, and the raised generation keeps the old verdict from being used,
    // so the answer turns from false to true.
    lookup.Add("file");
    EXPECT_TRUE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    const int askedAgain = lookup.Questions;
    EXPECT_GT(askedAgain, asked);
    // The answer stays true this time, so only the count shows that the memo was emptied and the
    // lookup asked again.
    memo.Clear();
    EXPECT_TRUE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    EXPECT_GT(lookup.Questions, askedAgain);
}

} // namespace
