/*
 * Counts how many words of a text belong to each loaded language's word list and compares those
 * counts. Load fills the lists, and IsOtherLanguage looks words up in them. Both cut text with
 * ForEachWord, so list and text agree on letter case and word limits.
 */
#include "spelling/OtherLanguages.h"

#include "core/TextUtil.h"

#include <algorithm>

namespace {

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Words of letters, the bytes of non-ASCII letters included, in ASCII lower case.
template <typename TOnWord> void ForEachWord(std::string_view text, TOnWord onWord) {
    ForEachRun(text, IsWordByte, [&](std::string_view word) { onWord(AsciiLower(word)); });
}

} // namespace

void TOtherLanguages::Load(std::string_view text) {
    for (const std::string& rawLine : SplitString(text, '\n')) {
        const std::string line = TrimControl(rawLine);
        if (line.empty() || line[0] == '#')
            continue;
        // Stays -1 until the line's first word, which becomes the name; "pt-br" would give the
        // name "pt" and the word "br".
        int language = -1;
        ForEachWord(line, [&](const std::string& word) {
            if (language < 0) {
                language = static_cast<int>(FNames.size());
                FNames.push_back(word);
            } else {
                FLanguagesOf[word].push_back(language);
            }
        });
    }
}

bool TOtherLanguages::IsOtherLanguage(std::string_view text) const {
    if (FLanguagesOf.empty())
        return false;
    std::vector<int> counts(FNames.size(), 0);
    ForEachWord(text, [&](const std::string& word) {
        // A word shared by several languages raises the count of each.
        const auto found = FLanguagesOf.find(word);
        if (found != FLanguagesOf.end())
            for (const int language : found->second)
                ++counts[static_cast<size_t>(language)];
    });
    const auto english = std::find(FNames.begin(), FNames.end(), "en");
    const int englishCount =
        english == FNames.end() ? 0 : counts[static_cast<size_t>(english - FNames.begin())];
    // A tie with English is not enough: counts of 3 and 3 give false, 4 and 3 true.
    for (size_t language = 0; language < FNames.size(); ++language)
        if (FNames[language] != "en" && counts[language] >= 3 && counts[language] > englishCount)
            return true;
    return false;
}
