/*
 * Decides whether a property path matches one of a set of patterns, mostly by hash lookups. Add
 * files a pattern without a star in an exact set, and one with a star under its fixed start and
 * then its fixed end. Matches lowers the path as the constructor lowered the patterns, tries the
 * exact set, then cuts the path at the stored lengths to find candidates. PropertyPatternProblem
 * is separate: it explains what is wrong with an entry, and the constructor does not call it.
 */
#include "spelling/PropertyPatterns.h"

#include "core/TextUtil.h"

#include <algorithm>

namespace {
// Greedy with one step back to the last star: linear in practice, never exponential.
bool MatchesPattern(std::string_view pattern, std::string_view text) {
    size_t p = 0;
    size_t t = 0;
    size_t star = std::string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Lets the last star take one more byte and retries what follows it. For "*ab" on
            // "aab", the "b" fails at the second "a", the star takes the first "a", and "ab" then
            // fits.
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool IsNameByte(char c) {
    // Bytes of UTF-8 sequences too: the form designer takes letters of any script.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '*' || static_cast<unsigned char>(c) >= 0x80;
}

std::string NotANameByte(char c) {
    if (c == ' ' || c == '\t')
        return "a name holds no blanks";
    return std::string("\"") + c + "\" cannot be part of a name";
}
} // namespace

TPropertyPatterns::TPropertyPatterns(const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        const std::string trimmed = TrimControl(pattern);
        if (!trimmed.empty())
            Add(AsciiLower(trimmed));
    }
}

void TPropertyPatterns::Add(std::string pattern) {
    const size_t firstStar = pattern.find('*');
    if (firstStar == std::string::npos) {
        FExact.insert(std::move(pattern));
        return;
    }
    const size_t afterLastStar = pattern.rfind('*') + 1;
    // "frmmain.*.caption" goes under the start "frmmain." (length 8) and the end ".caption"
    // (length 8). A pattern that begins with a star goes under the empty start.
    TPrefixGroup& group = FStarred[pattern.substr(0, firstStar)];
    // Each length is kept once, so Matches makes one lookup per distinct length, not per pattern.
    if (std::ranges::find(FPrefixLengths, firstStar) == FPrefixLengths.end())
        FPrefixLengths.push_back(firstStar);
    const size_t suffixLength = pattern.size() - afterLastStar;
    if (std::ranges::find(group.SuffixLengths, suffixLength) == group.SuffixLengths.end())
        group.SuffixLengths.push_back(suffixLength);
    // The key is copied out before push_back moves the pattern away.
    group.BySuffix[pattern.substr(afterLastStar)].push_back(std::move(pattern));
}

bool TPropertyPatterns::Matches(std::string_view path) const {
    if (Empty())
        return false;
    const std::string lower = AsciiLower(path);
    if (FExact.contains(lower))
        return true;
    for (const size_t length : FPrefixLengths) {
        if (length > lower.size())
            continue;
        const auto group = FStarred.find(lower.substr(0, length));
        if (group != FStarred.end() && MatchesGroup(group->second, length, lower))
            return true;
    }
    return false;
}

// Only the patterns whose fixed start and end both fit the path are tried; one with a single
// star matches whatever stands between them.
bool TPropertyPatterns::MatchesGroup(const TPrefixGroup& group, size_t prefixLength,
                                     const std::string& path) const {
    for (const size_t length : group.SuffixLengths) {
        // Start and end may not overlap: "ab*ba" needs four bytes, so "aba" does not match. This
        // also keeps the subtraction below from wrapping around.
        if (prefixLength + length > path.size())
            continue;
        const auto patterns = group.BySuffix.find(path.substr(path.size() - length));
        if (patterns == group.BySuffix.end())
            continue;
        for (const std::string& pattern : patterns->second)
            if (pattern.size() == prefixLength + length + 1 || MatchesPattern(pattern, path))
                return true;
    }
    return false;
}

std::string PropertyPatternProblem(std::string_view entry) {
    const std::string trimmed = TrimControl(entry);
    if (trimmed.empty())
        return "it is empty";
    // Dots pass here; the next check deals with where they stand.
    if (const auto bad =
            std::ranges::find_if_not(trimmed, [](char c) { return c == '.' || IsNameByte(c); });
        bad != trimmed.end())
        return NotANameByte(*bad);
    if (trimmed.starts_with('.') || trimmed.ends_with('.') ||
        trimmed.find("..") != std::string::npos)
        return "a name between the dots is missing";
    // "frmMain" alone is refused, while "frmMain*" passes because its star can stand for the rest
    // of the path.
    if (trimmed.find_first_of(".*") == std::string::npos)
        return "it names no form: the form's name comes first, as in frmMain.Caption";
    return {};
}
