#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Tells a comment written in another language than English by its function words (articles,
// prepositions, conjunctions): spelling it with English dictionaries would report most of it.
class TOtherLanguages {
public:
    // One language a line: its name, then its function words, separated by blanks; lines
    // starting with "#" are comments. The language named "en" is English.
    void Load(std::string_view text);
    bool Empty() const { return FLanguagesOf.empty(); }
    // At least three function words of one language other than English, and more of them than
    // of English.
    bool IsOtherLanguage(std::string_view text) const;

private:
    // Each function word with the languages (indices into FNames) it belongs to.
    std::unordered_map<std::string, std::vector<int>> FLanguagesOf;
    std::vector<std::string> FNames;
};
