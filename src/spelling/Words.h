#pragma once

#include "core/WordSet.h"
#include "spelling/Lexicon.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What in a text is prose to spell and what is not: cuts a text into tokens and words, and
// leaves out what is no word of a language (addresses, paths, file names, format keys, code,
// identifiers, abbreviations). Each rule has one definition here.

enum TCamelCaseMode { ccSkip, ccSplit };

struct TSpellOptions {
    // Words with fewer code points are not checked.
    int MinWordLength = 3;
    // Words without lower-case letters (NASA, DON'T) are not checked.
    bool SkipAllCaps = true;
    // Words with an upper-case letter after a lower-case one (getValue, iPhone).
    TCamelCaseMode CamelCase = ccSkip;
};

// Appends the unknown words of text that unknownWords does not hold yet (letter case ignored),
// in text order; with offsets, also the byte offset in text where each of them stands.
void CollectUnknownWords(std::string_view text, const TSpellOptions& options,
                         const TWordLookup& lookup, TWordSet& unknownWords,
                         std::vector<size_t>* offsets = nullptr);

// ---- tokens: what blanks separate ----

// Directives and colours (#include, #FF0000), addresses, paths, switches, masks, comma lists
// and code (::, ->) are not prose; the labels of a value list (0:Normal,1:Fast) are.
bool IsSkippedToken(std::string_view token);
// main.cpp, readme.txt, 1.2.3, self.name: a dot inside the token followed by one to four
// letters or digits up to its end.
bool LooksLikeFileName(std::string_view token);
// Code inside prose, told by the marks around the word at [start, end) of its token: a call or
// an assignment (name( name=), a member access (object.member), a pointer declaration (*name),
// arithmetic (name-1), markup and usage placeholders (<tag, </tag, <name>, [name]).
bool IsCodeInToken(std::string_view token, size_t start, size_t end);
// A string literal of one token that is no capitalised word ("rsa-sha2-512", "-tadj", "pwsh",
// "Value=", "data/in.txt") is a machine's word, not a person's.
bool IsMachineToken(std::string_view literal);

// ---- words ----

struct TWordShape {
    bool HasDigitOrUnderscore = false;
    // An upper-case letter follows a lower-case one: getValue, iPhone, McDonald.
    bool MixedCase = false;
    bool AllUpper = true;
    // In code points.
    int Length = 0;
};
TWordShape ShapeOf(std::string_view word);

// Abbreviations (gps, crc, rtcm: two to five letters and no vowel) and format placeholders
// (xxxx, yyyy, hhnnss: one letter repeated, or date and time letters only, EDxx) are no words.
bool IsAbbreviationOrPlaceholder(std::string_view word);
// An abbreviation in capitals with lower-case letters after it: a plural or a suffix (NULLs,
// FIFOing), a word run on (DXbuffer) or a register's half (IXl).
bool IsAbbreviationLed(std::string_view word);
// The plural of an abbreviation: NULLs, CPUs, TUs.
bool IsAbbreviationPlural(std::string_view word);
// A word of three letters is one slip away from dozens of words, and more often an
// abbreviation (osc, irq) than a typo.
bool IsShortForAbbreviation(std::string_view word);

// GPS's is taken as GPS is: the "'s" (or "'S") of a word in capitals goes.
std::string_view WithoutPossessiveOfCapitals(std::string_view word);
// The word without a final "'s", which English adds to names as to any word.
std::string_view WithoutPossessive(std::string_view word);
// A word of a capital and lower-case letters after it, with or without a final "'s": Meunier,
// Rigter's.
bool IsCapitalised(std::string_view word);

// The parts of a mixed-case word of prose: one starts at each upper-case character that
// follows a lower-case one, so getJsonValue is get, Json, Value and parseHTMLText is parse,
// HTMLText.
void ForEachCamelCasePart(std::string_view word,
                          const std::function<void(std::string_view part)>& onPart);
// The parts of an identifier of code, two letters or more each: split at every character that
// is no ASCII letter and at case changes, a run of capitals giving up its last one to the part
// it starts (SYS_GPS is SYS and GPS, ReadRinexHeader is Read, Rinex and Header, HTMLParser is
// HTML and Parser).
void ForEachIdentifierPart(std::string_view identifier,
                           const std::function<void(std::string_view part)>& onPart);
