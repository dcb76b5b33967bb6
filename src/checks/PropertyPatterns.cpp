#include "checks/PropertyPatterns.h"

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
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
} // namespace

TPropertyPatterns::TPropertyPatterns(const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        const std::string trimmed = TrimControl(pattern);
        if (!trimmed.empty())
            FPatterns.push_back(AsciiLower(trimmed));
    }
}

bool TPropertyPatterns::Matches(std::string_view path) const {
    if (FPatterns.empty())
        return false;
    const std::string lower = AsciiLower(path);
    return std::ranges::any_of(
        FPatterns, [&](const std::string& pattern) { return MatchesPattern(pattern, lower); });
}
