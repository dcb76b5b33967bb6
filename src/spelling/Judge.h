#pragma once

#include "core/Findings.h"
#include "core/WordSet.h"
#include "spelling/Lexicon.h"

#include <array>
#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class TProjectVocabulary;

// The verdicts a judge reached in one run, each about one word and one kind of guess, for all
// of the run's threads. A verdict asks many spellings of the lookup, so it is reached once per
// word until the lookup's generation changes (a word became known) or the memo is cleared.
class TJudgeMemo {
public:
    enum class TKind { LetterLed, Slip, RunTogether };

    // The verdict remembered, else reach()'s, which is then remembered. reach runs unlocked: two
    // threads may both reach the same verdict.
    bool Verdict(TKind kind, std::string_view word, std::uint64_t generation,
                 const std::function<bool()>& reach);
    void Clear();

private:
    using TVerdicts = std::unordered_map<std::string, bool, TStringHash, std::equal_to<>>;
    static constexpr size_t KindCount = 3;

    std::shared_mutex FMutex;
    std::uint64_t FGeneration = 0;
    std::array<TVerdicts, KindCount> FVerdicts;
};

// Judges whether a word the lexicon does not know is a name, a term or a piece of code rather
// than a typo: one of those unless a slip of the keyboard away from a known word. The guesses
// ask about spellings that grow with the square of the word's length; no word of a dictionary
// is longer than LongestGuessed, so a longer one is taken for a typo as it is.
class TTypoJudge {
public:
    static constexpr size_t LongestGuessed = 48;

    // Without a vocabulary, the judge knows nothing of the words the project writes.
    TTypoJudge(const TWordLookup& lookup, const TProjectVocabulary* vocabulary, TJudgeMemo& memo)
        : FLookup(lookup), FVocabulary(vocabulary), FMemo(memo) {}

    // word stands at offset of text, which a finding of rule would report.
    bool IsLikelyNoTypo(const std::string& word, std::string_view text, size_t offset,
                        TRule rule) const;

private:
    const TWordLookup& FLookup;
    const TProjectVocabulary* FVocabulary;
    TJudgeMemo& FMemo;
};
