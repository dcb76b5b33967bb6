#include "spelling/MisspellingList.h"

#include "core/TextUtil.h"

#include <algorithm>

namespace {
constexpr std::string_view Arrow = "->";

std::string_view Trimmed(std::string_view s) {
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

void LowerInPlace(char* begin, char* end) {
    std::transform(begin, end, begin,
                   [](char c) { return IsAsciiUpper(c) ? static_cast<char>(c | 0x20) : c; });
}
} // namespace

TMisspellingList::TMisspellingList(std::string text) : FText(std::move(text)) {
    size_t start = 0;
    while (start < FText.size()) {
        size_t end = FText.find('\n', start);
        if (end == std::string::npos)
            end = FText.size();
        const std::string_view line(FText.data() + start, end - start);
        const size_t arrow = line.find(Arrow);
        if (arrow != std::string_view::npos && arrow > 0) {
            // The keys are asked in lower case: they are lowered where they stand.
            LowerInPlace(FText.data() + start, FText.data() + start + arrow);
            const std::string_view corrections = Trimmed(line.substr(arrow + Arrow.size()));
            FEntries.emplace(line.substr(0, arrow), corrections);
            const std::vector<std::string_view> parts = CommaParts(corrections);
            if (parts.size() == 1 && IsLowerCaseWord(parts.front()))
                FCommonWords.emplace(parts.front());
        }
        start = end + 1;
    }
}

TListedMisspelling TMisspellingList::Find(std::string_view word) const {
    const auto found = FEntries.find(AsciiLower(word));
    if (found == FEntries.end())
        return {};
    TListedMisspelling listed;
    const std::vector<std::string_view> parts = CommaParts(found->second);
    // "clas->class, disabled because ...": a reason follows the one correction.
    const bool reason = parts.size() == 2 && parts.back().find(' ') != std::string_view::npos;
    for (size_t i = 0; i < (reason ? 1 : parts.size()); ++i)
        if (!parts[i].empty())
            listed.Corrections.push_back(InLetterCaseOf(word, parts[i]));
    listed.Certain = parts.size() == 1 && listed.Corrections.size() == 1;
    return listed;
}

std::string InLetterCaseOf(std::string_view word, std::string_view correction) {
    const bool capitals = std::count_if(word.begin(), word.end(), IsAsciiUpper) >= 2 &&
                          std::none_of(word.begin(), word.end(), IsAsciiLower);
    if (capitals)
        return AsciiUpper(correction);
    std::string result(correction);
    if (!word.empty() && IsAsciiUpper(word.front()) && !result.empty() && IsAsciiLower(result[0]))
        result[0] = static_cast<char>(result[0] & ~0x20);
    return result;
}
