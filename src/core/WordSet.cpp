/*
 * Folded forms decide membership while a parallel list holds the spellings, so Add and Clear touch
 * both.
 */
#include "core/WordSet.h"

#include "core/TextUtil.h"

TWordSet::TWordSet(const std::vector<std::string>& words) {
    for (const std::string& word : words)
        Add(word);
}

bool TWordSet::Contains(std::string_view word) const {
    return FFolded.contains(Utf8CaseFold(word));
}

bool TWordSet::Add(const std::string& word) {
    // After "Ab", adding "AB" folds to "ab" again and stops here.
    if (!FFolded.insert(Utf8CaseFold(word)).second)
        return false;
    FItems.push_back(word);
    return true;
}

void TWordSet::Clear() {
    FItems.clear();
    FFolded.clear();
}
