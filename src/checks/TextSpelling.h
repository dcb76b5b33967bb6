#pragma once

#include "checks/SpellCheck.h"
#include "core/Findings.h"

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
    TSpellOptions Words;

    bool SpellsSources() const { return CheckComments || CheckStrings; }
};

// Spells the wanted properties of root and every object below it, in file order.
void SpellFormTexts(const TDfmObject& root, const std::string& fileName,
                    const TTextSpellingOptions& options, TSpellChecker& speller,
                    TFindingList& findings);

// Spells the comments and string literals of a source file's text.
void SpellSourceTexts(std::string_view text, const std::string& fileName,
                      const TTextSpellingOptions& options, TSpellChecker& speller,
                      TFindingList& findings);

// Spells one text: a finding of rule per unknown word, each carrying the word and the text shown.
void SpellText(const std::string& fileName, int64_t line, const std::string& context,
               const std::string& text, TRule rule, const TSpellOptions& options,
               TSpellChecker& speller, TFindingList& findings);

// The text shown with a spelling finding: one line, at most 120 code points.
std::string ShownText(const std::string& text);
