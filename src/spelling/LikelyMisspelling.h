#pragma once

#include "core/WordSet.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TMisspellingList;
class TProjectVocabulary;
class TWordLookup;

// Whether an unknown word of prose is likely a misspelling, and of what. Real misspellings are
// almost all on a list of common ones, or one slip (a letter left out, added or changed, two
// neighbours swapped) from a common dictionary word long enough that a slip seldom turns
// another word into it, or two slips from a long common word. A word is common when people
// often misspell it (it is a correction of the list) or when the project writes it: the same
// project mostly spells the word right elsewhere. Names and terms are seldom a slip away from a
// common word. A likely misspelling is reported whatever else it might be. A word the code
// uses as an identifier (fflush, dirent) is code named by a slip of a word on purpose, unless
// the list knows it as a misspelling (int Recieved).

struct TMisspellingGuess {
    // What the word should read, in its letter case; the list's several corrections are
    // separated by ", ".
    std::string Correction;
    // The list's only correction: a tool may make it without asking.
    bool Certain = false;
    // Found on the list rather than guessed from slips.
    bool Listed = false;
};

// Long words that a project writes often, kept by length and first letter: a misspelling of a
// long word keeps its first letter in almost every case, so only those few are compared.
class TCommonLongWords {
public:
    static constexpr size_t Shortest = 8;

    // Words shorter than Shortest or not of lower-case ASCII letters only are left out.
    void Add(std::string_view word);
    // Those of length letters starting with first.
    const std::vector<std::string>& Of(size_t length, char first) const;

private:
    std::unordered_map<size_t, std::vector<std::string>> FBuckets;
    TStringSet FWords;
};

using TKnowsWord = std::function<bool(const std::string& word)>;

// A word of ASCII letters written as prose writes words: in lower case, capitalised or in
// capitals, with or without a final "'s". Code names things in other shapes (QObjects,
// XBuilder), and a slip of the hand keeps the shape of the word.
bool IsProseShaped(std::string_view word);

// The known word of shortest letters or more that one slip of word makes, in lower case: two
// neighbours swapped, a letter left out, added or changed. A letter doubled by a slip
// (iinto, turnning) may also leave a word of four letters that knowsUndoubled knows. The
// first letter is seldom the one mistaken,
// while code names things with a letter before a word (xcylinder, tstate): a first letter is
// taken out only when doubled, and never changed. A final s is an ending (globals, ioctls), not
// a slip. None when there is no such word.
std::optional<std::string> OneSlipFromKnown(std::string_view word, const TKnowsWord& knows,
                                            size_t shortest, const TKnowsWord& knowsUndoubled);

// Whether word reads as two known words of shortest letters or more each.
bool IsTwoWordsRunTogether(std::string_view word, const TKnowsWord& knows, size_t shortest);

// The known word of shortest letters or more that word makes without a repeated syllable
// (procesesing), in lower case.
std::optional<std::string> WithoutRepeatedSyllable(std::string_view word, const TKnowsWord& knows,
                                                   size_t shortest);

// The known word among common that two slips of word make at most, in lower case, of the same
// letters but one: two letters swapped apart (harnomics), or one slip beside a swap or a
// doubling. Two letters changed make another word as often as a misspelling (crypting).
std::optional<std::string> TwoSlipsFromCommon(std::string_view word, const TCommonLongWords& common,
                                              const TKnowsWord& knows);

// The number of slips (letters left out, added, changed, neighbours swapped) between two
// words, or limit + 1 when it is more than limit.
size_t SlipDistance(std::string_view a, std::string_view b, size_t limit);

class TMisspellingGuesser {
public:
    // A dictionary word of this many letters or more is seldom made by a slip of another.
    static constexpr size_t ShortestSlipTarget = 5;
    // A word that reads as two known words of this many letters or more (scanline, changeline)
    // is words run together rather than a slip of another.
    static constexpr size_t ShortestRunTogether = 4;

    // Without a vocabulary, only the list's corrections are common words; commonLongWords are
    // those two slips may be made in.
    TMisspellingGuesser(const TWordLookup& lookup, const TMisspellingList& list,
                        const TProjectVocabulary* vocabulary,
                        const TCommonLongWords& commonLongWords)
        : FLookup(lookup), FList(list), FVocabulary(vocabulary), FCommonLongWords(commonLongWords) {
    }

    std::optional<TMisspellingGuess> Guess(std::string_view word) const;

private:
    bool IsCommonWord(const std::string& word) const;

    const TWordLookup& FLookup;
    const TMisspellingList& FList;
    const TProjectVocabulary* FVocabulary;
    const TCommonLongWords& FCommonLongWords;
};
