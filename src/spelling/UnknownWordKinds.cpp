#include "spelling/UnknownWordKinds.h"

#include "core/TextUtil.h"
#include "spelling/Words.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view Vowels = "aeiouy";

// Blanks and the line breaks of a comment that runs over several lines.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool IsNameInSentence(std::string_view text, size_t offset, std::string_view word) {
    if (!IsCapitalised(word) || offset > text.size())
        return false;
    size_t pos = offset;
    while (pos > 0 && IsSpace(text[pos - 1]))
        --pos;
    // Something must stand before the word on its line or the line before, and be part of a
    // sentence: a word, a number or a comma.
    if (pos == 0 || pos == offset)
        return false;
    const char before = text[pos - 1];
    return IsAsciiLetter(before) || (before >= '0' && before <= '9') || before == ',' ||
           static_cast<unsigned char>(before) >= 0x80;
}

bool IsAfterNameInSentence(std::string_view text, size_t offset, std::string_view word) {
    if (!IsCapitalised(word) || offset > text.size())
        return false;
    size_t end = offset;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    size_t start = end;
    while (start > 0 && IsAsciiLetter(text[start - 1]))
        --start;
    const std::string_view before = text.substr(start, end - start);
    return end < offset && IsNameInSentence(text, start, before);
}

bool IsLetterLedWord(std::string_view word, const TKnowsWords& knows) {
    constexpr size_t longestLead = 3;
    constexpr size_t shortestWord = 3;
    if (!std::all_of(word.begin(), word.end(), IsAsciiLower))
        return false;
    std::vector<std::string> rests;
    for (size_t lead = 1; lead <= longestLead && lead + shortestWord <= word.size(); ++lead) {
        const char last = word[lead - 1];
        if (Vowels.find(last) != std::string_view::npos)
            break;
        if (last != word[lead])
            rests.emplace_back(word.substr(lead));
    }
    if (rests.empty())
        return false;
    const std::vector<bool> known = knows(rests);
    return std::find(known.begin(), known.end(), true) != known.end();
}

bool IsPrefixedKnownWord(std::string_view word, const TKnowsWords& knows) {
    static constexpr std::array<std::string_view, 6> prefixes = {"un",  "re",  "de",
                                                                 "sub", "pre", "non"};
    constexpr size_t shortestStem = 4;
    std::vector<std::string> stems;
    for (const std::string_view prefix : prefixes)
        if (word.size() >= prefix.size() + shortestStem && StartsWithAsciiNoCase(word, prefix))
            stems.push_back(AsciiLower(word.substr(prefix.size())));
    if (stems.empty())
        return false;
    const std::vector<bool> known = knows(stems);
    return std::find(known.begin(), known.end(), true) != known.end();
}

std::vector<size_t> RunTogetherSplits(std::string_view word, const TKnowsWords& knows) {
    word = WithoutPossessive(word);
    constexpr size_t shortest = 3;
    if (word.size() < 2 * shortest || !std::all_of(word.begin() + 1, word.end(), IsAsciiLower))
        return {};
    std::vector<std::string> halves;
    for (size_t split = shortest; split + shortest <= word.size(); ++split) {
        halves.emplace_back(word.substr(0, split));
        halves.emplace_back(word.substr(split));
    }
    const std::vector<bool> known = knows(halves);
    std::vector<size_t> splits;
    for (size_t i = 0; i + 1 < known.size(); i += 2)
        if (known[i] && known[i + 1])
            splits.push_back(shortest + i / 2);
    return splits;
}

namespace {

// The letters a hand or an ear puts in place of c, or next to it: the keys around it on a
// QWERTY keyboard and the letters that sound alike. Vowels stand in for each other anyway.
std::string_view LettersNear(char c) {
    static constexpr std::string_view near[26] = {
        "qwsz",    "vghnp",   "xdfvsk", "serfcxt", "wrsd",  "drtgvcp", "ftyhbvj", "gyujnb", "uojk",
        "huikmng", "jiolmcq", "kop",    "njkn",    "bhjmm", "ipkl",    "olb",     "wak",    "etdf",
        "awedxzc", "ryfgd",   "yihj",   "cfgbw",   "qeasv", "zsdcz",   "tugh",    "asxs"};
    return c >= 'a' && c <= 'z' ? near[c - 'a'] : std::string_view();
}

char ToLowerAscii(char c) {
    return IsAsciiUpper(c) ? static_cast<char>(c | 0x20) : c;
}

} // namespace

bool IsOneSlipFromKnown(std::string_view word, const TKnowsWords& knows, TSlipKinds kinds,
                        const TSlipPlaces& places) {
    if (!std::all_of(word.begin(), word.end(),
                     [](char c) { return IsAsciiLetter(c) || c == '\''; }))
        return true;
    const std::string original(word);
    const bool capital = IsAsciiUpper(original[0]);
    const bool keyboard = kinds == TSlipKinds::KeyboardAndSpelling;
    std::vector<std::string> candidates;
    // Only the letters a slip plausibly brings: vowels, a letter doubled, and for a slip of the
    // keyboard or the ear an h (ch, th), keys next to the letters around the place and letters
    // that sound alike. Asking the dictionaries about every letter of the alphabet at every
    // place costs three times as much.
    // A slip is made writing a word of three letters or more: zor is no slip of or.
    constexpr size_t shortestStem = 3;
    auto add = [&](std::string candidate, size_t pos) {
        if (candidate.size() < shortestStem)
            return;
        // A capital at the start stays a capital, so that names in the dictionaries are found.
        if (pos == 0 && capital)
            candidate[0] = static_cast<char>(candidate[0] & ~0x20);
        candidates.push_back(std::move(candidate));
    };
    for (size_t pos = 0; pos <= original.size(); ++pos) {
        if (places && !places(pos))
            continue;
        const char before = pos > 0 ? ToLowerAscii(original[pos - 1]) : '\0';
        const char at = pos < original.size() ? ToLowerAscii(original[pos]) : '\0';
        std::string inserted = std::string(Vowels) + (keyboard ? "h" : "");
        for (const char near : {before, at})
            if (near != '\0' && near != '\'')
                inserted += std::string(1, near) + std::string(keyboard ? LettersNear(near) : "");
        for (size_t k = 0; k < inserted.size(); ++k)
            if (inserted.find(inserted[k]) == k)
                add(original.substr(0, pos) + inserted[k] + original.substr(pos), pos);
        if (pos == original.size())
            break;
        // A misspelling changes a vowel for another; a slip may change any letter.
        const bool vowel = Vowels.find(at) != std::string_view::npos;
        std::string replaced = keyboard || vowel ? std::string(Vowels) : "";
        if (keyboard)
            replaced += LettersNear(at);
        for (size_t k = 0; k < replaced.size(); ++k)
            if (replaced[k] != at && replaced.find(replaced[k]) == k) {
                std::string changed = original;
                changed[pos] = replaced[k];
                add(std::move(changed), pos);
            }
        add(original.substr(0, pos) + original.substr(pos + 1), pos);
        if (pos + 1 < original.size()) {
            std::string swapped = original;
            std::swap(swapped[pos], swapped[pos + 1]);
            swapped[pos] = ToLowerAscii(swapped[pos]);
            swapped[pos + 1] = ToLowerAscii(swapped[pos + 1]);
            add(std::move(swapped), pos);
        }
    }
    const std::vector<bool> known = knows(candidates);
    return std::find(known.begin(), known.end(), true) != known.end();
}

bool HasTwoLettersTooMany(std::string_view word, const TKnowsWords& knows) {
    std::vector<std::string> candidates;
    // The pair starts after the first letter and ends before the last.
    for (size_t first = 1; first + 3 <= word.size(); ++first)
        candidates.push_back(std::string(word.substr(0, first)) +
                             std::string(word.substr(first + 2)));
    const std::vector<bool> known = knows(candidates);
    return std::find(known.begin(), known.end(), true) != known.end();
}
