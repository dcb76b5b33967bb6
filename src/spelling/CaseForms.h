#pragma once

#include <string>
#include <string_view>
#include <vector>

// The letter-case forms of a word by which a compiled dictionary files and finds it: its lower
// case form is the key, and the word is either that key, the key with a capital first letter,
// the key in capitals, or a spelling of its own (iPhone, McDonald). The compiler and the lookup
// share these functions, so a word is always filed and found the same way. Each maps code point
// by code point (simple case mapping); the word must be valid UTF-8.

std::string LowerForm(std::string_view word);
std::string UpperForm(std::string_view word);
// The first code point in capitals, the rest as it is.
std::string InitialCapitalForm(std::string_view word);

// The code points of text; a byte that starts no valid sequence counts as the code point of its
// value.
std::vector<char32_t> CodePoints(std::string_view text);

// Which of the forms above a word is of its key.
enum class TCaseForm { Lower, InitialCapital, Upper, Own };
TCaseForm CaseFormOf(std::string_view word, std::string_view key);
