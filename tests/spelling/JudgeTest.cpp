#include "spelling/Judge.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The judge asks only a lookup, so a fake with a handful of words shows each verdict.

namespace {

class TFakeLookup : public TWordLookup {
public:
    explicit TFakeLookup(std::set<std::string> words) : FWords(std::move(words)) {}
    bool Knows(std::string_view word) const override { return FWords.contains(std::string(word)); }
    std::vector<bool> KnowsFirst(const std::vector<std::string>& words) const override {
        ++Questions;
        std::vector<bool> known;
        for (const std::string& word : words)
            known.push_back(FWords.contains(word));
        return known;
    }
    std::uint64_t Generation() const override { return FGeneration; }
    void Add(const std::string& word) {
        FWords.insert(word);
        ++FGeneration;
    }

    mutable int Questions = 0;

private:
    std::set<std::string> FWords;
    std::uint64_t FGeneration = 0;
};

struct TVerdictCase {
    const char* Word;
    const char* Text;
    TRule Rule;
    bool NoTypo;
};

class JudgeVerdicts : public testing::TestWithParam<TVerdictCase> {};

TEST_P(JudgeVerdicts, TellTyposFromNamesTermsAndCode) {
    const TFakeLookup lookup(
        {"receive", "data", "header", "file", "command", "last", "persistent", "persist", "ant"});
    TJudgeMemo memo;
    const TVerdictCase& c = GetParam();
    EXPECT_EQ(TTypoJudge(lookup, nullptr, memo)
                  .IsLikelyNoTypo(c.Word, c.Text, std::string_view(c.Text).find(c.Word), c.Rule),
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
                    TVerdictCase{"qzx", "a qzx", TRule::UnknownWordInComment, true}),
    [](const auto& info) { return std::string(info.param.Word); });

TEST(Judge, AWordLongerThanAnyDictionaryWordIsATypoAsItIs) {
    const TFakeLookup lookup({});
    TJudgeMemo memo;
    const std::string word(TTypoJudge::LongestGuessed + 1, 'q');
    EXPECT_FALSE(TTypoJudge(lookup, nullptr, memo).IsLikelyNoTypo(word, word, 0, TRule{}));
    EXPECT_EQ(lookup.Questions, 0);
}

// A verdict is reached once per word; a word that becomes known, or a new run, asks again.
TEST(Judge, MemoKeepsVerdictsUntilAWordIsAddedOrItIsCleared) {
    TFakeLookup lookup({"header"});
    TJudgeMemo memo;
    const TTypoJudge judge(lookup, nullptr, memo);
    const std::string word = "headerfile";
    EXPECT_FALSE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    const int asked = lookup.Questions;
    EXPECT_FALSE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    EXPECT_EQ(lookup.Questions, asked);

    lookup.Add("file");
    EXPECT_TRUE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    const int askedAgain = lookup.Questions;
    EXPECT_GT(askedAgain, asked);
    memo.Clear();
    EXPECT_TRUE(judge.IsLikelyNoTypo(word, word, 0, TRule::UnknownWordInComment));
    EXPECT_GT(lookup.Questions, askedAgain);
}

} // namespace
