#pragma once

#include "dfm/FileCheck.h"
#include "spelling/FormFragments.h"
#include "spelling/Judge.h"
#include "spelling/Lexicon.h"
#include "spelling/OtherLanguages.h"
#include "spelling/ProjectVocabulary.h"
#include "spelling/Words.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TLexiconCache;

// The spelling check of a project's texts: the text properties of forms, and the comments and
// string literals of sources. Each unknown word of a text becomes one finding: a warning with
// its correction when it is likely a misspelling, else a note. Its stages, in the order a word
// meets them:
//
//   Lexicon     (Lexicon, LexiconCache)   the dictionaries and word lists of a configuration,
//                                         loaded once and shared read-only by every thread
//   Words       (Words)                   cuts a text into words and leaves out what is no
//                                         prose: code, paths, format keys, abbreviations
//   Fragments   (SourceFragments, SourceTexts, FormFragments)
//                                         which texts of a source or a form are spelled, and
//                                         where their words stand
//   Vocabulary  (ProjectVocabulary, OtherLanguages)
//                                         the words the project writes, and comments written
//                                         in another language
//   Judge       (Judge, LikelyMisspelling, MisspellingList, UnknownWordKinds)
//                                         whether an unknown word is a likely misspelling, and
//                                         of what; else whether it is a name, a term or code
//   SpellingCheck                         one run: its vocabulary, its judge's memo, and which
//                                         files it spells

struct TTextSpellingOptions : TFormTextOptions {
    bool CheckDfm = true;
    bool CheckComments = true;
    bool CheckStrings = true;
    bool SkipCodeLikeComments = true;
    // Words of the project's own code are known (see TProjectVocabulary).
    bool ProjectVocabulary = true;
    // Every unknown word is a warning: no word is taken for a name or a term of the project.
    bool ReportAllUnknown = false;
    TSpellOptions Words;

    bool SpellsSources() const { return CheckComments || CheckStrings; }
};

class TSpellingCheck : public TFileCheck {
public:
    // Without lexicons, each run loads its own lexicon.
    TSpellingCheck(TTextSpellingOptions options, TDictionaryOptions dictionaries,
                   std::shared_ptr<TLexiconCache> lexicons = nullptr);
    ~TSpellingCheck() override;

    // Loads the lexicon (or takes the one kept) when a file is to be spelled; dictionary
    // problems become run findings. Raises EInOutError when a word list of the dictionary
    // folder exists but cannot be read.
    bool Prepare(const TFileCounts& files, TFindingList& runFindings) override;
    bool WantsForms() const override { return FSpelling; }
    bool WantsSources() const override { return FSpelling && FOptions.SpellsSources(); }
    bool ReadsFormText() const override { return true; }

    bool Surveys() const override { return FSpelling && FOptions.ProjectVocabulary; }
    void BeginSurvey(int slots) override;
    void SurveyForm(std::string_view text, int slot) override;
    void SurveySource(std::string_view text, int slot) override;
    void EndSurvey() override;

    void CheckForm(const std::string& file, const TDfmObject& root, std::string_view text,
                   TAncestorSource* ancestors, TFileOutcome& outcome) const override;
    void CheckSource(const std::string& file, std::string_view text,
                     TFileOutcome& outcome) const override;

    // Whether the last run spelled: a file was to be spelled and a dictionary was loaded.
    bool Spelled() const { return FSpelling; }
    // The words of the last run's project vocabulary; -1 when none was built.
    int VocabularyWords() const { return FVocabulary ? FVocabulary->Count() : -1; }

private:
    // A finding of rule per unknown word of text, each carrying the word and the text shown, at
    // the place of the word's first occurrence. Words of the project vocabulary and of
    // fileWords, when given, are known.
    void SpellText(const std::string& fileName, const TPlaceOfWord& placeOf,
                   const std::string& context, const std::string& text, TRule rule,
                   TFindingList& findings, const TWordSet* fileWords = nullptr) const;
    TTypoJudge Judge(const TMisspellingGuesser& guesser) const;
    TMisspellingGuesser Guesser() const;

    const TTextSpellingOptions FOptions;
    const TDictionaryOptions FDictionaries;
    const std::shared_ptr<TLexiconCache> FLexicons;
    std::shared_ptr<const TLexicon> FLexicon;
    TOtherLanguages FOtherLanguages;
    std::vector<TIdentifierCounts> FSurveyCounts;
    std::optional<TProjectVocabulary> FVocabulary;
    // The long words the project's comments write often.
    TCommonLongWords FProjectLongWords;
    mutable TJudgeMemo FMemo;
    bool FSpelling = false;
};

// The text shown with a spelling finding: one line, at most 120 code points.
std::string ShownText(const std::string& text);
