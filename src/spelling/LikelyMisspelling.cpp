/*
 * Decides whether an unknown word is a likely misspelling and offers a correction. Guess asks the
 * misspelling list first, then drops words that look like code, possessives of known words and
 * words run together. What is left goes through one slip, a repeated syllable and two slips, in
 * that order, and the first hit wins. The searches work on a lower-case copy without the
 * possessive ending and ask callbacks which candidates count, so Guess sets how strict each one
 * is.
 */
#include "spelling/LikelyMisspelling.h"

#include "core/TextUtil.h"
#include "spelling/Lexicon.h"
#include "spelling/MisspellingList.h"
#include "spelling/ProjectVocabulary.h"
#include "spelling/Words.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {
constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz";
// Slips are guessed at in words of at most this many letters: no dictionary word is longer,
// and the guesses grow with the word.
constexpr size_t LongestGuessed = 48;
// A letter doubled by a slip may leave a shorter word than other slips: iinto, thhe.
constexpr size_t ShortestUndoubled = 4;

// How many letters one word has that the other has not, the larger of the two counts.
size_t LettersApart(std::string_view a, std::string_view b) {
    // Both words must hold only a to z, as another byte would index outside the array. One changed
    // letter leaves one letter too many and one too few, which counts as 1, not 2; swapped letters
    // count as 0.
    std::array<int, 26> counts{};
    for (const char c : a)
        ++counts[static_cast<size_t>(c - 'a')];
    for (const char c : b)
        --counts[static_cast<size_t>(c - 'a')];
    int more = 0;
    int fewer = 0;
    for (const int count : counts)
        (count > 0 ? more : fewer) += count > 0 ? count : -count;
    return static_cast<size_t>(std::max(more, fewer));
}

// Letters take 0 to 25, so a factor of 32 keeps the keys of neighbouring lengths apart: 8 letters
// starting with c give 258.
size_t BucketKey(size_t length, char first) {
    return length * 32 + static_cast<size_t>(first - 'a');
}

bool IsLowerCaseWord(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), IsAsciiLower);
}
} // namespace

void TCommonLongWords::Add(std::string_view word) {
    // The insertion into FWords comes last in the test: it fails for a word already added, so a
    // bucket holds no word twice.
    if (word.size() < Shortest || !IsLowerCaseWord(word) || !FWords.emplace(word).second)
        return;
    FBuckets[BucketKey(word.size(), word.front())].emplace_back(word);
}

const std::vector<std::string>& TCommonLongWords::Of(size_t length, char first) const {
    // The result is a reference, so a missing bucket needs an empty vector that outlives the call.
    static const std::vector<std::string> none;
    const auto found = FBuckets.find(BucketKey(length, first));
    return found == FBuckets.end() ? none : found->second;
}

bool IsProseShaped(std::string_view word) {
    word = WithoutPossessive(word);
    if (word.empty() || !std::all_of(word.begin(), word.end(), IsAsciiLetter))
        return false;
    const auto rest = word.substr(1);
    return std::all_of(rest.begin(), rest.end(), IsAsciiLower) ||
           (word.size() >= 2 && std::all_of(word.begin(), word.end(), IsAsciiUpper));
}

std::optional<std::string> OneSlipFromKnown(std::string_view word, const TKnowsWord& knows,
                                            size_t shortest, const TKnowsWord& knowsUndoubled) {
    const std::string lower = AsciiLower(WithoutPossessive(word));
    const size_t n = lower.size();
    if (n > LongestGuessed)
        return std::nullopt;
    std::string candidate;
    auto known = [&](size_t length) { return length >= shortest && knows(candidate); };
    // The slips made most often first, so that the correction offered is the likeliest.
    for (size_t pos = 0; pos + 1 < n; ++pos) {
        // Swapping two equal letters would only give the word itself again.
        if (lower[pos] == lower[pos + 1])
            continue;
        candidate = lower;
        std::swap(candidate[pos], candidate[pos + 1]);
        if (known(n))
            return candidate;
    }
    for (size_t pos = 0; pos < n; ++pos) {
        candidate = lower;
        candidate.erase(pos, 1);
        // Of a doubled pair, the first letter is the one taken out under the looser rule. With
        // iinto, pos 0 leaves into, whose four letters are enough for knowsUndoubled though a
        // shortest of 5 would refuse them. The other letters need pos > 0, so a single first
        // letter stays.
        const bool doubled = pos + 1 < n && lower[pos] == lower[pos + 1];
        const bool ending = pos + 1 == n && lower[pos] == 's';
        if (doubled ? n - 1 >= ShortestUndoubled && knowsUndoubled(candidate)
                    : pos > 0 && !ending && known(n - 1))
            return candidate;
    }
    // pos runs up to n, so a letter missing at the end is tried too. This asks up to 26 * (n + 1)
    // times, 234 for a word of eight letters, which is why long words are turned away above.
    for (size_t pos = 0; pos <= n && n + 1 >= shortest; ++pos)
        for (const char letter : Alphabet) {
            candidate = lower;
            candidate.insert(pos, 1, letter);
            if (knows(candidate))
                return candidate;
        }
    for (size_t pos = 1; pos < n && n >= shortest; ++pos)
        for (const char letter : Alphabet) {
            if (letter == lower[pos])
                continue;
            candidate = lower;
            candidate[pos] = letter;
            if (knows(candidate))
                return candidate;
        }
    return std::nullopt;
}

std::optional<std::string> WithoutRepeatedSyllable(std::string_view word, const TKnowsWord& knows,
                                                   size_t shortest) {
    const std::string lower = AsciiLower(WithoutPossessive(word));
    constexpr size_t shortestSyllable = 2;
    constexpr size_t longestSyllable = 4;
    // Looks for a piece of two to four letters followed at once by itself and takes one copy out.
    // For documentent, length 3 at pos 5 finds ent twice and leaves document, whose eight letters
    // are then checked against shortest.
    for (size_t length = shortestSyllable; length <= longestSyllable; ++length)
        for (size_t pos = 0; pos + 2 * length <= lower.size(); ++pos) {
            if (lower.compare(pos, length, lower, pos + length, length) != 0 ||
                lower.size() - length < shortest)
                continue;
            std::string candidate = lower;
            candidate.erase(pos, length);
            if (knows(candidate))
                return candidate;
        }
    return std::nullopt;
}

bool IsTwoWordsRunTogether(std::string_view word, const TKnowsWord& knows, size_t shortest) {
    const std::string lower = AsciiLower(WithoutPossessive(word));
    // Both halves keep at least shortest letters: with 4, scanline is split only into scan and
    // line, and a word of under eight letters is not split at all.
    for (size_t split = shortest; split + shortest <= lower.size(); ++split)
        if (knows(lower.substr(0, split)) && knows(lower.substr(split)))
            return true;
    return false;
}

size_t SlipDistance(std::string_view a, std::string_view b, size_t limit) {
    // Each slip changes the length by one at most, so a larger difference in length already
    // settles the answer.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit)
        return limit + 1;
    // Three rows of the table of distances between the beginnings of a and b: a swap of two
    // neighbours looks two rows back.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    // The row for an empty beginning of a: reaching the first j letters of b takes j added
    // letters.
    std::iota(previous.begin(), previous.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        size_t rowLeast = current[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t changed = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
            rowLeast = std::min(rowLeast, current[j]);
        }
        // Later rows cannot get back under the limit. Even a swap, which reads two rows back,
        // costs no less than the entry diagonally before it in the last row, since changing one
        // letter there would cost the same.
        if (rowLeast > limit)
            return limit + 1;
        // Rotates the rows: the finished one becomes previous, and the oldest is overwritten next.
        // After the loop the result therefore stands in previous, not in current.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], limit + 1);
}

std::optional<std::string> TwoSlipsFromCommon(std::string_view word, const TCommonLongWords& common,
                                              const TKnowsWord& knows) {
    constexpr size_t slips = 2;
    const std::string lower = AsciiLower(WithoutPossessive(word));
    if (!IsLowerCaseWord(lower) || lower.size() > LongestGuessed)
        return std::nullopt;
    // The inner minimum keeps the unsigned subtraction from wrapping for words of under two
    // letters. A word of nine letters is compared with common words of 8 to 11; one of five
    // letters with none, as the range is then empty.
    const size_t shortest =
        std::max(TCommonLongWords::Shortest, lower.size() - std::min(lower.size(), slips));
    // The cheap letter count comes before the distance table, and the lookup comes last. Shorter
    // candidates are tried first, and the first that passes is returned even if a later one is
    // closer.
    for (size_t length = shortest; length <= lower.size() + slips; ++length)
        for (const std::string& candidate : common.Of(length, lower.front()))
            if (candidate != lower && LettersApart(lower, candidate) <= 1 &&
                SlipDistance(lower, candidate, slips) <= slips && knows(candidate))
                return candidate;
    return std::nullopt;
}

std::optional<TMisspellingGuess> TMisspellingGuesser::Guess(std::string_view word) const {
    // The list is asked before the checks on shape and identifiers, so a listed misspelling is
    // reported even when the code uses it as a name.
    for (const std::string_view asked : {word, WithoutPossessive(word)}) {
        TListedMisspelling listed = FList.Find(asked);
        if (listed.Corrections.empty())
            continue;
        std::string corrections;
        for (const std::string& correction : listed.Corrections)
            corrections += (corrections.empty() ? "" : ", ") + correction;
        return TMisspellingGuess{std::move(corrections), listed.Certain, true};
    }
    if (!IsProseShaped(word) || (FVocabulary && FVocabulary->IsIdentifier(word)))
        return std::nullopt;
    const TKnowsWord known = [this](const std::string& candidate) {
        return FLookup.Knows(candidate);
    };
    // Stricter than known: a candidate must also be common. Without that, rare dictionary words
    // one slip away would turn many names and terms into misspellings.
    const TKnowsWord knows = [&](const std::string& candidate) {
        return IsCommonWord(candidate) && known(candidate);
    };
    if (const std::string_view stem = WithoutPossessive(word);
        stem.size() != word.size() && known(std::string(stem)))
        return std::nullopt;
    if (IsTwoWordsRunTogether(word, known, ShortestRunTogether))
        return std::nullopt;
    // A name is written with its letters doubled as its bearer writes it: Gailly, Microbee.
    const bool capitalised = IsAsciiUpper(word.front());
    std::optional<std::string> correction =
        OneSlipFromKnown(word, knows, ShortestSlipTarget, capitalised ? knows : known);
    if (!correction)
        correction = WithoutRepeatedSyllable(word, knows, ShortestSlipTarget);
    // These candidates come from the common words already, so known is enough to confirm that the
    // dictionary has them too.
    if (!correction)
        correction = TwoSlipsFromCommon(word, FCommonLongWords, known);
    if (!correction)
        return std::nullopt;
    return TMisspellingGuess{InLetterCaseOf(word, *correction), false, false};
}

bool TMisspellingGuesser::IsCommonWord(const std::string& word) const {
    return FList.IsCommonWord(word) || (FVocabulary && FVocabulary->WritesInComments(word));
}
