/*
 * Judges a single word by its letters and surroundings: a name inside a sentence, two known words
 * run together, or a few edits away from a known word. Apart from IsNameInSentence, the public
 * functions build every candidate spelling first and put them to the caller's knows in one call.
 * Letter tests are ASCII only, and nothing is kept between calls.
 */
#include "checks/UnknownWordKinds.h"

#include <algorithm>

namespace {

bool IsLowerAscii(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}

// The word without a final "'s", which English adds to names as to any word.
std::string_view WithoutPossessive(std::string_view word) {
    // A bare "'s" stays whole, so the result is empty only for an empty word.
    if (word.size() > 2 && word.ends_with("'s"))
        word.remove_suffix(2);
    return word;
}

// "Paris" and "Paris's" pass; "A", "USB" and "TabOrder" do not.
bool IsCapitalised(std::string_view word) {
    word = WithoutPossessive(word);
    return word.size() >= 2 && IsUpperAscii(word[0]) &&
           std::all_of(word.begin() + 1, word.end(), IsLowerAscii);
}

// Blanks and the line breaks of a comment that runs over several lines.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool IsNameInSentence(std::string_view text, size_t offset, std::string_view word) {
    if (!IsCapitalised(word) || offset > text.size())
        return false;
    // If pos does not move, the word is glued to what precedes it, as in "(Paris", and the answer
    // is no.
    size_t pos = offset;
    while (pos > 0 && IsSpace(text[pos - 1]))
        --pos;
    // Something must stand before the word on its line or the line before, and be part of a
    // sentence: a word, a number or a comma.
    if (pos == 0 || pos == offset)
        return false;
    // A byte outside ASCII counts as part of a word without being decoded. After a full stop or
    // colon the answer is no, since the capital may only open a sentence.
    const char before = text[pos - 1];
    return IsLowerAscii(before) || IsUpperAscii(before) || (before >= '0' && before <= '9') ||
           before == ',' || static_cast<unsigned char>(before) >= 0x80;
}

bool IsRunTogether(std::string_view word, const TKnowsWords& knows) {
    word = WithoutPossessive(word);
    constexpr size_t shortest = 3;
    if (word.size() < 2 * shortest || !std::all_of(word.begin() + 1, word.end(), IsLowerAscii))
        return false;
    std::vector<std::string> halves;
    // Halves go in as neighbours: "withthe" gives "wit", "hthe", "with", "the", and the second
    // pair settles it.
    for (size_t split = shortest; split + shortest <= word.size(); ++split) {
        halves.emplace_back(word.substr(0, split));
        halves.emplace_back(word.substr(split));
    }
    const std::vector<bool> known = knows(halves);
    for (size_t i = 0; i + 1 < known.size(); i += 2)
        if (known[i] && known[i + 1])
            return true;
    return false;
}

bool IsOneSlipFromKnown(std::string_view word, const TKnowsWords& knows) {
    // Candidates are made with A to Z only, so a word with a digit or an accented letter is
    // answered yes without asking.
    if (!std::all_of(word.begin(), word.end(),
                     [](char c) { return IsLowerAscii(c) || IsUpperAscii(c) || c == '\''; }))
        return true;
    const std::string original(word);
    // One letter added, changed, dropped or swapped with its neighbour: "teh" gives 104 + 75 + 3 +
    // 2 = 184 candidates, "the" among them.
    std::vector<std::string> candidates;
    // A capital at the start stays a capital, so that names in the dictionaries are found too.
    auto lettersAt = [&](size_t pos) { return pos == 0 && IsUpperAscii(original[0]) ? 'A' : 'a'; };
    for (size_t pos = 0; pos <= original.size(); ++pos) {
        for (int letter = 0; letter < 26; ++letter) {
            const char c = static_cast<char>(lettersAt(pos) + letter);
            candidates.push_back(original.substr(0, pos) + c + original.substr(pos));
            // Putting the same letter back would offer the word itself as a candidate.
            if (pos < original.size() && original[pos] != c) {
                std::string changed = original;
                changed[pos] = c;
                candidates.push_back(std::move(changed));
            }
        }
        if (pos < original.size())
            candidates.push_back(original.substr(0, pos) + original.substr(pos + 1));
        if (pos + 1 < original.size()) {
            std::string swapped = original;
            std::swap(swapped[pos], swapped[pos + 1]);
            candidates.push_back(std::move(swapped));
        }
    }
    const std::vector<bool> known = knows(candidates);
    return std::find(known.begin(), known.end(), true) != known.end();
}

// Tries each pair of bytes to drop, n(n-1)/2 of them: "commmmon" gives 28 candidates, among them
// "common".
bool HasTwoLettersTooMany(std::string_view word, const TKnowsWords& knows) {
    std::vector<std::string> candidates;
    for (size_t first = 0; first + 1 < word.size(); ++first)
        for (size_t second = first + 1; second < word.size(); ++second)
            candidates.push_back(std::string(word.substr(0, first)) +
                                 std::string(word.substr(first + 1, second - first - 1)) +
                                 std::string(word.substr(second + 1)));
    const std::vector<bool> known = knows(candidates);
    return std::find(known.begin(), known.end(), true) != known.end();
}
