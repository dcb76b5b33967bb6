#include "spelling/Judge.h"

#include "core/TextUtil.h"
#include "spelling/ProjectVocabulary.h"
#include "spelling/UnknownWordKinds.h"
#include "spelling/Words.h"

#include <algorithm>
#include <mutex>

bool TJudgeMemo::Verdict(TKind kind, std::string_view word, std::uint64_t generation,
                         const std::function<bool()>& reach) {
    TVerdicts<bool>& verdicts = FVerdicts[static_cast<size_t>(kind)];
    {
        const std::shared_lock lock(FMutex);
        if (FGeneration == generation)
            if (const auto found = verdicts.find(word); found != verdicts.end())
                return found->second;
    }
    const bool verdict = reach();
    const std::unique_lock lock(FMutex);
    ForgetIfStale(generation);
    verdicts.emplace(word, verdict);
    return verdict;
}

std::optional<TMisspellingGuess>
TJudgeMemo::Guess(std::string_view word, std::uint64_t generation,
                  const std::function<std::optional<TMisspellingGuess>()>& reach) {
    {
        const std::shared_lock lock(FMutex);
        if (FGeneration == generation)
            if (const auto found = FGuesses.find(word); found != FGuesses.end())
                return found->second;
    }
    std::optional<TMisspellingGuess> guess = reach();
    const std::unique_lock lock(FMutex);
    ForgetIfStale(generation);
    FGuesses.emplace(word, guess);
    return guess;
}

void TJudgeMemo::ForgetIfStale(std::uint64_t generation) {
    if (FGeneration == generation)
        return;
    for (TVerdicts<bool>& stale : FVerdicts)
        stale.clear();
    FGuesses.clear();
    FGeneration = generation;
}

void TJudgeMemo::Clear() {
    const std::unique_lock lock(FMutex);
    for (TVerdicts<bool>& verdicts : FVerdicts)
        verdicts.clear();
    FGuesses.clear();
}

namespace {
// A word of three letters or more, all of them lower case: what a sentence is made of.
bool HasLowerCaseWord(std::string_view text) {
    constexpr size_t shortest = 3;
    bool found = false;
    ForEachRun(text, IsAsciiLetter, [&](std::string_view word) {
        found = found ||
                (word.size() >= shortest && std::all_of(word.begin(), word.end(), IsAsciiLower));
    });
    return found;
}

// The judging of one word.
class TWordTrial {
public:
    TWordTrial(const std::string& word, const TWordLookup& lookup,
               const TProjectVocabulary* vocabulary, TJudgeMemo& memo)
        : FWord(word), FLookup(lookup), FVocabulary(vocabulary), FMemo(memo),
          FGeneration(lookup.Generation()) {}

    bool IsLikelyNoTypo(std::string_view text, size_t offset, TRule rule) const {
        using TKind = TJudgeMemo::TKind;
        if (FWord.size() > TTypoJudge::LongestGuessed)
            return false;
        if (IsAbbreviationPlural(FWord) || IsPrefixedKnownWord(FWord, Knows()))
            return true;
        if (Verdict(TKind::LetterLed, [&] {
                return IsLetterLedWord(FWord, Knows()) && !HasFirstLettersSwapped() &&
                       !IsOneSlip(KnowsPastTheLead());
            }))
            return true;
        // A string literal without a word in lower case is a title or a list entry, and its
        // capitalised words are names: "Didaktik Gama", "Cursor (Protek)".
        const bool name =
            IsNameInSentence(text, offset, FWord) ||
            (rule == TRule::UnknownWordInString && IsCapitalised(FWord) && !HasLowerCaseWord(text));
        const bool abbreviation = IsAbbreviationLed(FWord) || IsShortForAbbreviation(FWord);
        if (name || abbreviation || (FVocabulary && FVocabulary->IsCommentHabit(FWord)))
            return !Verdict(TKind::Slip, [&] { return IsOneSlip(KnowsWrittenWords()); });
        return Verdict(TKind::RunTogether, [&] {
            const std::vector<size_t> splits = RunTogetherSplits(FWord, Knows());
            return !splits.empty() && !IsMisspelledWhereWordsMeet(splits) &&
                   !HasTwoLettersTooMany(FWord, Knows());
        });
    }

private:
    bool Verdict(TJudgeMemo::TKind kind, const std::function<bool()>& reach) const {
        return FMemo.Verdict(kind, FWord, FGeneration, reach);
    }

    bool IsOneSlip(const TKnowsWords& knows) const { return IsOneSlipFromKnown(FWord, knows); }

    // A word misspelled so that it reads as two known words is wrong where they meet
    // (persist|ant, whit|space), and by someone unsure of the spelling rather than by a slip of
    // the keyboard, which seldom leaves two words standing.
    bool IsMisspelledWhereWordsMeet(const std::vector<size_t>& splits) const {
        constexpr size_t reach = 2;
        auto nearSplit = [&](size_t offset) {
            return std::any_of(splits.begin(), splits.end(), [&](size_t split) {
                return offset + reach >= split && offset <= split + reach;
            });
        };
        return IsOneSlipFromKnown(FWord, Knows(), TSlipKinds::SpellingOnly, nearSplit);
    }

    // lsat for last, trems for terms: what looks like a lead of consonants may be two of the
    // first letters swapped, whatever word that makes.
    bool HasFirstLettersSwapped() const {
        constexpr size_t firstLetters = 4;
        std::vector<std::string> swaps;
        for (size_t pos = 0; pos + 1 < std::min(firstLetters, FWord.size()); ++pos) {
            swaps.push_back(FWord);
            std::swap(swaps.back()[pos], swaps.back()[pos + 1]);
        }
        const std::vector<bool> known = FLookup.KnowsFirst(swaps);
        return std::find(known.begin(), known.end(), true) != known.end();
    }

    TKnowsWords Knows() const {
        return [this](const std::vector<std::string>& words) { return FLookup.KnowsFirst(words); };
    }

    // A slip is made writing a word the project writes elsewhere: a name or a term of the field
    // that is a slip away only from a rare word (decle from deckle) is taken as it is. Only the
    // few neighbours the project writes are then asked of the lookup.
    TKnowsWords KnowsWrittenWords() const {
        if (!FVocabulary)
            return Knows();
        return [this](const std::vector<std::string>& words) {
            std::vector<std::string> written;
            for (const std::string& candidate : words)
                if (FVocabulary->Writes(candidate))
                    written.push_back(candidate);
            const std::vector<bool> writtenKnown = FLookup.KnowsFirst(written);
            std::vector<bool> known(words.size());
            for (size_t i = 0, next = 0; i < words.size() && next < written.size(); ++i)
                if (words[i] == written[next])
                    known[i] = writtenKnown[next++];
            return known;
        };
    }

    // rdata is a slip away from data by construction; a slip elsewhere counts.
    TKnowsWords KnowsPastTheLead() const {
        return [this](const std::vector<std::string>& words) {
            std::vector<std::string> kept = words;
            for (std::string& candidate : kept)
                if (candidate.size() + 1 == FWord.size() && FWord.ends_with(candidate))
                    candidate.clear();
            return KnowsWrittenWords()(kept);
        };
    }

    const std::string& FWord;
    const TWordLookup& FLookup;
    const TProjectVocabulary* FVocabulary;
    TJudgeMemo& FMemo;
    const std::uint64_t FGeneration;
};
} // namespace

TUnknownWordVerdict TTypoJudge::Judge(const std::string& word, std::string_view text, size_t offset,
                                      TRule rule) const {
    using TRank = TUnknownWordVerdict::TRank;
    std::optional<TMisspellingGuess> guess =
        FMemo.Guess(word, FLookup.Generation(), [&] { return FGuesser.Guess(word); });
    // A slip is not guessed at in a person's name, which the list knows nothing of either.
    if (guess && (guess->Listed || !IsAfterNameInSentence(text, offset, word)))
        return {TRank::LikelyMisspelling, std::move(*guess)};
    if (FOptions.ReportAllUnknown)
        return {TRank::Unknown, {}};
    if ((FOptions.Vocabulary && FOptions.Vocabulary->Knows(word)) ||
        IsLikelyNoTypo(word, text, offset, rule))
        return {TRank::Hidden, {}};
    return {TRank::Unknown, {}};
}

bool TTypoJudge::IsLikelyNoTypo(const std::string& word, std::string_view text, size_t offset,
                                TRule rule) const {
    return TWordTrial(word, FLookup, FOptions.Vocabulary, FMemo).IsLikelyNoTypo(text, offset, rule);
}
