#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What an unknown word probably is, judged from its shape and from the dictionaries: a typo is
// one slip away from a known word, while a person's or a product's name and words run together
// from a piece of code are not.

// Answers, for each word asked, whether the dictionaries know it.
using TKnowsWords = std::function<std::vector<bool>(const std::vector<std::string>& words)>;

// A capitalised word (Meunier, Rigter's) that stands inside a sentence, after a word or a
// comma rather than at the start of the text or after a full stop: a name, as English writes
// names. offset is where word stands in text.
bool IsNameInSentence(std::string_view text, size_t offset, std::string_view word);
// A capitalised word right after a name inside a sentence: the second of a person's names
// ("written by Andreas Arens").
bool IsAfterNameInSentence(std::string_view text, size_t offset, std::string_view word);

// A known word of three letters or more with one to three consonants before it, as code names
// things: rdata, pmode, fsinfo, clrall. A doubled first letter (ssave) is a slip instead.
bool IsLetterLedWord(std::string_view word, const TKnowsWords& knows);

// A known word of four letters or more behind a prefix that English writes without a hyphen:
// unlisten, Redetect, deinit, subtable, preload, nonzero.
bool IsPrefixedKnownWord(std::string_view word, const TKnowsWords& knows);

// Where a word splits into two known words of three letters or more written as one:
// globalbuffer at 6, headerfile at 6, Homebrew at 4. None when it is no such word.
std::vector<size_t> RunTogetherSplits(std::string_view word, const TKnowsWords& knows);

// The slips guessed at: those of the keyboard and the ear as well as misspellings, or only the
// misspellings of a writer unsure how a word is spelled (a vowel changed, added or left out, a
// letter doubled or not, a letter too many, two letters swapped).
enum class TSlipKinds { KeyboardAndSpelling, SpellingOnly };

// Whether a slip may have been made at an offset of the word: a letter added or changed
// there, or the letter there left out or swapped with the next.
using TSlipPlaces = std::function<bool(size_t offset)>;

// One letter left out, added, changed or two letters swapped make a known word of three letters
// or more: recieve, Comand, Sequense. Words with letters outside ASCII are given the benefit of
// the doubt.
// Without places, a slip is guessed at anywhere in the word.
bool IsOneSlipFromKnown(std::string_view word, const TKnowsWords& knows,
                        TSlipKinds kinds = TSlipKinds::KeyboardAndSpelling,
                        const TSlipPlaces& places = {});

// Leaving out two neighbouring letters inside it makes a known word: publically. Two letters
// at its start or its end are a prefix or an ending (nospan, starten) rather than a slip.
bool HasTwoLettersTooMany(std::string_view word, const TKnowsWords& knows);
