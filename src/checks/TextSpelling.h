#pragma once

#include "checks/PropertyPatterns.h"
#include "checks/SpellCheck.h"
#include "core/Findings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDfmObject;
class TOtherLanguages;
class TProjectVocabulary;

// The spelling check of a project's texts: the text properties of forms, and the comments and
// string literals of sources. Each unknown word of a text becomes one finding.

struct TTextSpellingOptions {
    bool CheckDfm = true;
    bool CheckComments = true;
    bool CheckStrings = true;
    bool SkipCodeLikeComments = true;
    // Words of the project's own code are known (see TProjectVocabulary).
    bool ProjectVocabulary = true;
    // Form properties whose texts are spelled, compared without regard to ASCII case.
    std::vector<std::string> DfmProperties;
    // Wanted properties whose texts are left alone all the same.
    TPropertyPatterns IgnoreProperties;
    TSpellOptions Words;

    bool SpellsSources() const { return CheckComments || CheckStrings; }
};

// What a run spells with: the dictionaries, and beside them what the run knows of the project
// and of other languages (either may be missing).
struct TSpellingTools {
    TSpellChecker& Speller;
    const TProjectVocabulary* Vocabulary = nullptr;
    const TOtherLanguages* OtherLanguages = nullptr;
};

struct TSourceSpelling {
    // Comments left unspelled for being written in another language.
    int OtherLanguageComments = 0;
};

// Spells the wanted properties of root and every object below it, in file order; formText is
// the text root was parsed from, where the words are placed.
void SpellFormTexts(const TDfmObject& root, std::string_view formText, const std::string& fileName,
                    const TTextSpellingOptions& options, const TSpellingTools& tools,
                    TFindingList& findings);

// Spells the comments and string literals of a source file's text. Comments may hold
// "quillmark:ignore-line" (no finding on their line), "quillmark:ignore-next-line" (none on
// the next line) and "quillmark:words word ..." (words known for the rest of the file).
TSourceSpelling SpellSourceTexts(std::string_view text, const std::string& fileName,
                                 const TTextSpellingOptions& options, const TSpellingTools& tools,
                                 TFindingList& findings);

// Where a word stands in its file: line, and column (1-based, in code points; 0 when unknown).
struct TTextPlace {
    int64_t Line = 0;
    int Column = 0;
};
// The place of the word at a byte offset of a spelled text; asked only for words reported.
using TPlaceOfWord = std::function<TTextPlace(size_t offset)>;

// Spells one text: a finding of rule per unknown word, each carrying the word and the text shown,
// at the place of the word's first occurrence. Words of the project vocabulary and of fileWords,
// when given, are known.
void SpellText(const std::string& fileName, const TPlaceOfWord& placeOf, const std::string& context,
               const std::string& text, TRule rule, const TSpellOptions& options,
               const TSpellingTools& tools, TFindingList& findings,
               const TWordSet* fileWords = nullptr);

// A string literal of one token that is no capitalised word ("rsa-sha2-512", "-tadj", "pwsh",
// "Value=", "data/in.txt") is a machine's word, not a person's: it is not spelled.
bool IsMachineToken(std::string_view literal);

// The text shown with a spelling finding: one line, at most 120 code points.
std::string ShownText(const std::string& text);
