#pragma once

#include "checks/PropertyPatterns.h"
#include "checks/SpellCheck.h"
#include "core/Findings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDfmObject;

// The spelling check of a project's texts: the text properties of forms, and the comments and
// string literals of sources. Each unknown word of a text becomes one finding.

struct TTextSpellingOptions {
    bool CheckDfm = true;
    bool CheckComments = true;
    bool CheckStrings = true;
    bool SkipCodeLikeComments = true;
    // Form properties whose texts are spelled, compared without regard to ASCII case.
    std::vector<std::string> DfmProperties;
    // Wanted properties whose texts are left alone all the same.
    TPropertyPatterns IgnoreProperties;
    TSpellOptions Words;

    bool SpellsSources() const { return CheckComments || CheckStrings; }
};

// Spells the wanted properties of root and every object below it, in file order; formText is
// the text root was parsed from, where the words are placed.
void SpellFormTexts(const TDfmObject& root, std::string_view formText, const std::string& fileName,
                    const TTextSpellingOptions& options, TSpellChecker& speller,
                    TFindingList& findings);

// Spells the comments and string literals of a source file's text.
void SpellSourceTexts(std::string_view text, const std::string& fileName,
                      const TTextSpellingOptions& options, TSpellChecker& speller,
                      TFindingList& findings);

// Where a word stands in its file: line, and column (1-based, in code points; 0 when unknown).
struct TTextPlace {
    int Line = 0;
    int Column = 0;
};
// The place of the word at a byte offset of a spelled text; asked only for words reported.
using TPlaceOfWord = std::function<TTextPlace(size_t offset)>;

// Spells one text: a finding of rule per unknown word, each carrying the word and the text shown,
// at the place of the word's first occurrence.
void SpellText(const std::string& fileName, const TPlaceOfWord& placeOf, const std::string& context,
               const std::string& text, TRule rule, const TSpellOptions& options,
               TSpellChecker& speller, TFindingList& findings);

// The text shown with a spelling finding: one line, at most 120 code points.
std::string ShownText(const std::string& text);
