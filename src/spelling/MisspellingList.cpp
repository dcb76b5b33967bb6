/*
 * Looks up misspellings in a text of "wrong->right" lines without copying the lines. The first
 * question makes Index sort them into buckets by first letter, set apart those with capitals and
 * collect the single corrections as common words. Find then sorts the one bucket it needs,
 * searches it by halves, falls back on the capitalised lines, and only then takes the corrections
 * of the line apart. Entries hold offsets into FBytes, so the text must stay in place as long as
 * the list.
 */
#include "spelling/MisspellingList.h"

#include "core/TextUtil.h"

#include <algorithm>

namespace {
constexpr std::string_view Arrow = "->";

std::string_view Trimmed(std::string_view s) {
    // Lines are cut at the line feed alone, so the carriage return of a Windows line ending is
    // taken off here.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The parts between commas, blanks around them left out; an empty last part stays, as it
// says the corrections are not certain.
std::vector<std::string_view> CommaParts(std::string_view corrections) {
    std::vector<std::string_view> parts;
    // There is always at least one part, even for empty text. "could, should, sold," gives four,
    // the last one empty.
    for (size_t start = 0;;) {
        const size_t comma = corrections.find(',', start);
        parts.push_back(Trimmed(corrections.substr(start, comma - start)));
        if (comma == std::string_view::npos)
            return parts;
        start = comma + 1;
    }
}

bool IsLowerCaseWord(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), IsAsciiLower);
}

} // namespace

// FText is declared before FBytes and so is initialised first; the view refers to the member, not
// to the parameter moved from.
TMisspellingList::TMisspellingList(std::string text) : FText(std::move(text)), FBytes(FText) {}

TMisspellingList::TMisspellingList(TMappedFile file)
    : FFile(std::move(file)), FBytes(FFile.Bytes()) {}

namespace {
char LowerAscii(char c) {
    return IsAsciiUpper(c) ? static_cast<char>(c | 0x20) : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

// The first eight bytes of word, in order: one number compares as the bytes would.
std::uint64_t PrefixOf(std::string_view word) {
    std::uint64_t prefix = 0;
    // Zeros fill up a short word, so it sorts before its own extensions. The cast to unsigned
    // keeps a byte above 127 from spilling ones over the bytes before it.
    for (size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < word.size() ? static_cast<unsigned char>(word[i]) : 0);
    return prefix;
}

size_t BucketIndex(char first) {
    return static_cast<size_t>(LowerAscii(first) - 'a');
}
} // namespace

std::string_view TMisspellingList::LineAt(size_t offset) const {
    const size_t end = FBytes.find('\n', offset);
    return FBytes.substr(offset, end == std::string_view::npos ? end : end - offset);
}

std::string_view TMisspellingList::KeyOf(std::uint64_t line) const {
    constexpr std::uint64_t lengthBits = 8;
    // The low eight bits are the length and the rest is the offset: 256007 means seven letters at
    // offset 1000.
    return FBytes.substr(line >> lengthBits, line & ((1 << lengthBits) - 1));
}

void TMisspellingList::Index() const {
    // Offsets are kept in 32 bits: a longer list is not indexed.
    if (FBytes.size() >= UINT32_MAX)
        return;
    for (size_t start = 0; start < FBytes.size();) {
        const size_t end = std::min(FBytes.find('\n', start), FBytes.size());
        const auto offset = static_cast<std::uint32_t>(start);
        const std::string_view line = FBytes.substr(start, end - start);
        start = end + 1;
        const size_t arrow = line.find(Arrow);
        constexpr size_t longestKey = 255;
        // An empty line has no arrow and is dropped before front() is called. The length must fit
        // the eight bits kept for it, and BucketIndex needs a letter.
        if (arrow == std::string_view::npos || arrow == 0 || arrow > longestKey ||
            !IsAsciiLetter(line.front()))
            continue;
        const std::uint64_t entry = std::uint64_t{offset} << 8 | arrow;
        const std::string_view key = line.substr(0, arrow);
        // Find searches the buckets with a lower-case word, so a key with a capital would not be
        // met there.
        if (std::any_of(key.begin(), key.end(), IsAsciiUpper))
            FCapitalised.push_back(entry);
        else
            FEntries[BucketIndex(line.front())].push_back({PrefixOf(key), entry});
        const std::string_view corrections = Trimmed(line.substr(arrow + Arrow.size()));
        // A comma fails this test, so a line with several corrections or with a reason adds no
        // common word.
        if (IsLowerCaseWord(corrections))
            FCommonWords.insert(corrections);
    }
}

bool TMisspellingList::IsCommonWord(std::string_view word) const {
    std::call_once(FIndexed, [this] { Index(); });
    return FCommonWords.contains(word);
}

bool TMisspellingList::Before(const TLine& a, const TLine& b) const {
    if (a.Prefix != b.Prefix)
        return a.Prefix < b.Prefix;
    const int order = KeyOf(a.Line).compare(KeyOf(b.Line));
    return order < 0 || (order == 0 && a.Line < b.Line);
}

const std::vector<TMisspellingList::TLine>*
TMisspellingList::SortedBucketOf(std::string_view word) const {
    if (word.empty() || !IsAsciiLetter(word.front()))
        return nullptr;
    const size_t letter = BucketIndex(word.front());
    std::vector<TLine>& bucket = FEntries[letter];
    // Each letter has its own flag, so threads asking about different letters do not wait for each
    // other's sort. Once sorted, a bucket is only read.
    std::call_once(FEntriesSorted[letter], [&] {
        // Of a word listed twice, the first line counts: the lines keep their order.
        std::sort(bucket.begin(), bucket.end(),
                  [this](const TLine& a, const TLine& b) { return Before(a, b); });
    });
    return &bucket;
}

TListedMisspelling TMisspellingList::Find(std::string_view word) const {
    std::call_once(FIndexed, [this] { Index(); });
    const std::string lower = AsciiLower(word);
    const std::vector<TLine>* bucket = SortedBucketOf(lower);
    if (!bucket)
        return {};
    const std::uint64_t prefix = PrefixOf(lower);
    // Must order lines as Before does, by prefix and then by key, or the search by halves would
    // miss entries. Among equal keys it stops at the first, which has the lowest offset.
    const auto first = std::lower_bound(
        bucket->begin(), bucket->end(), lower, [&](const TLine& line, std::string_view key) {
            return line.Prefix != prefix ? line.Prefix < prefix : KeyOf(line.Line) < key;
        });
    std::uint64_t found = 0;
    if (first != bucket->end() && KeyOf(first->Line) == lower) {
        found = first->Line;
    } else {
        const auto capitalised =
            std::find_if(FCapitalised.begin(), FCapitalised.end(),
                         [&](std::uint64_t line) { return SameIgnoringCase(KeyOf(line), word); });
        if (capitalised == FCapitalised.end())
            return {};
        found = *capitalised;
    }
    const std::string_view line = LineAt(found >> 8);
    TListedMisspelling listed;
    // The word found is as long as the key of its line, as they differ in letter case at most, so
    // its size leads straight to the arrow.
    const std::vector<std::string_view> parts =
        CommaParts(Trimmed(line.substr(word.size() + Arrow.size())));
    // "clas->class, disabled because ...": a reason follows the one correction.
    const bool reason = parts.size() == 2 && parts.back().find(' ') != std::string_view::npos;
    for (size_t i = 0; i < (reason ? 1 : parts.size()); ++i)
        if (!parts[i].empty())
            listed.Corrections.push_back(InLetterCaseOf(word, parts[i]));
    // Counts parts as well as corrections: a closing comma or a reason leaves one correction but
    // two parts, and so is not certain.
    listed.Certain = parts.size() == 1 && listed.Corrections.size() == 1;
    return listed;
}

std::string InLetterCaseOf(std::string_view word, std::string_view correction) {
    // Two capitals are asked for because a single one, as in a word of one letter, may just as
    // well be a capitalised word; then only the first letter is raised.
    const bool capitals = std::count_if(word.begin(), word.end(), IsAsciiUpper) >= 2 &&
                          std::none_of(word.begin(), word.end(), IsAsciiLower);
    if (capitals)
        return AsciiUpper(correction);
    std::string result(correction);
    if (!word.empty() && IsAsciiUpper(word.front()) && !result.empty() && IsAsciiLower(result[0]))
        result[0] = static_cast<char>(result[0] & ~0x20);
    return result;
}
