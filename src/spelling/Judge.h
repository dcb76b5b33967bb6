#pragma once

#include "core/Findings.h"
#include "core/WordSet.h"
#include "spelling/Lexicon.h"
#include "spelling/LikelyMisspelling.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
    // The same for the guess of what word is a misspelling of.
    std::optional<TMisspellingGuess>
    Guess(std::string_view word, std::uint64_t generation,
          const std::function<std::optional<TMisspellingGuess>()>& reach);
    void Clear();

private:
    template <typename TValue>
    using TVerdicts = std::unordered_map<std::string, TValue, TStringHash, std::equal_to<>>;
    static constexpr size_t KindCount = 3;

    // Held with the lock taken for writing.
    void ForgetIfStale(std::uint64_t generation);

    std::shared_mutex FMutex;
    std::uint64_t FGeneration = 0;
    std::array<TVerdicts<bool>, KindCount> FVerdicts;
    TVerdicts<std::optional<TMisspellingGuess>> FGuesses;
};

// How an unknown word is reported: not at all (the rules take it for a name, a term or code),
// as an unknown word, or as a likely misspelling with its correction.
struct TUnknownWordVerdict {
    enum class TRank { Hidden, Unknown, LikelyMisspelling };
    TRank Rank = TRank::Hidden;
    // For a likely misspelling.
    TMisspellingGuess Guess;
};

// Judges a word the lexicon does not know. A likely misspelling (see TMisspellingGuesser) is
// reported whatever else it might be. Any other word is hidden when the project writes it in its
// code, or when it is likely a name, a term or a piece of code rather than a typo: one of those
// unless a slip of the keyboard away from a known word. The guesses ask about spellings that
// grow with the square of the word's length; no word of a dictionary is longer than
// LongestGuessed, so a longer one is taken for a typo as it is.
class TTypoJudge {
public:
    static constexpr size_t LongestGuessed = 48;

    struct TOptions {
        // Without a vocabulary, the judge knows nothing of the words the project writes.
        const TProjectVocabulary* Vocabulary = nullptr;
        // Hides nothing: for teams that keep every word of theirs on a word list.
        bool ReportAllUnknown = false;
    };

    TTypoJudge(const TWordLookup& lookup, const TMisspellingGuesser& guesser, TOptions options,
               TJudgeMemo& memo)
        : FLookup(lookup), FGuesser(guesser), FOptions(options), FMemo(memo) {}

    // word stands at offset of text, which a finding of rule would report.
    TUnknownWordVerdict Judge(const std::string& word, std::string_view text, size_t offset,
                              TRule rule) const;
    bool IsLikelyNoTypo(const std::string& word, std::string_view text, size_t offset,
                        TRule rule) const;

private:
    const TWordLookup& FLookup;
    const TMisspellingGuesser& FGuesser;
    const TOptions FOptions;
    TJudgeMemo& FMemo;
};
