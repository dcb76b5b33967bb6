#pragma once

#include "core/Findings.h"
#include "core/WordSet.h"
#include "spelling/SourceFragments.h"
#include "spelling/TextPlace.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

// Which texts of a source file are spelled: its comments and string literals as the scanner
// finds them, less version-control lines, machine tokens and suppression comments. Comment
// lines that follow each other are one comment, whose language is judged as a whole.
//
// Suppression comments: "quillmark:ignore-line" (no finding on its line),
// "quillmark:ignore-next-line" (none on the next line) and "quillmark:words word ..." (words
// known for the rest of the file).

struct TSourceText {
    // "comment" or "string literal".
    const char* Context;
    // Without the ampersands that mark accelerator keys in captions.
    std::string Text;
    TRule Rule;
    TPlaceOfWord PlaceOf;
};

struct TSourceTextEvents {
    // Each text in file order, with the words the file's suppressions made known so far.
    std::function<void(const TSourceText& text, const TWordSet& fileWords)> OnText;
    // Whether a comment (its lines joined) is written in another language, and left out; when
    // empty, every comment is spelled.
    std::function<bool(std::string_view comment)> IsOtherLanguage;
};

struct TSourceTexts {
    // Comments left out for being written in another language.
    int OtherLanguageComments = 0;
    // Lines whose findings the suppressions take back.
    std::set<int64_t> IgnoredLines;
};

TSourceTexts ForEachSourceText(std::string_view source, const TScanOptions& scan,
                               const TSourceTextEvents& events);
