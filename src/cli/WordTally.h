#pragma once

#include "core/Findings.h"

#include <string>
#include <unordered_map>
#include <vector>

// The unknown words of a run, each once with how often it was found and where first: the list
// a person reads to fill a project word list. Words differing only in letter case are one word,
// as the word lists ignore letter case; it is shown as first found.

struct TWordEntry {
    std::string Word;
    // The correction of a likely misspelling, as first found; "" for other words.
    std::string Suggestion;
    int Count = 0;
    std::string FileName;
    int64_t Line = 0;
};

class TWordTally {
public:
    // Findings without a word are not counted.
    void Add(const TFinding& finding);
    // Most frequent first; ties in alphabetical order, letter case ignored.
    std::vector<TWordEntry> MostFrequentFirst() const;
    bool Empty() const { return FEntries.empty(); }

private:
    // Case-folded word to its place in FEntries.
    std::unordered_map<std::string, size_t> FPlaces;
    std::vector<TWordEntry> FEntries;
    std::vector<std::string> FFolded;
};

// "COUNT WORD FILE(LINE)", or "COUNT WORD -> SUGGESTION FILE(LINE)" for a likely misspelling,
// and a line feed; control characters escaped as in finding lines.
std::string WordLine(const TWordEntry& entry);
