/*
 * Spells the texts of forms and sources and turns their unknown words into findings. A run starts
 * with Prepare, which drops the state of the run before and gets the lexicon. An optional survey
 * then counts the project's words slot by slot, and EndSurvey merges the counts into one
 * vocabulary, which must stand before the checks can use it. CheckForm and CheckSource pass each
 * text to SpellText, which collects the unknown words, has each judged and adds a finding for
 * those not hidden. The checks are const and share the lexicon, the vocabulary and the judge's
 * memo.
 */
#include "spelling/SpellingCheck.h"

#include "core/Log.h"
#include "core/TextUtil.h"
#include "spelling/LexiconCache.h"
#include "spelling/SourceTexts.h"

#include <algorithm>
#include <new>

// A null cache is replaced by one of this check's own, so FLexicons is never null and Prepare uses
// it untested.
TSpellingCheck::TSpellingCheck(TTextSpellingOptions options, TDictionaryOptions dictionaries,
                               std::shared_ptr<TLexiconCache> lexicons)
    : FOptions(std::move(options)), FDictionaries(std::move(dictionaries)),
      FLexicons(lexicons ? std::move(lexicons) : std::make_shared<TLexiconCache>()) {}

TSpellingCheck::~TSpellingCheck() = default;

// The reset comes first, so every early return leaves FSpelling false, and with it WantsForms,
// WantsSources and Surveys.
bool TSpellingCheck::Prepare(const TFileCounts& files, TFindingList& runFindings) {
    FSpelling = false;
    FVocabulary.reset();
    FProjectLongWords = TCommonLongWords();
    // Whether an unknown word is a slip depends on the words the project writes.
    FMemo.Clear();
    // Nothing is loaded when no file would be spelled: 12 forms and no sources with CheckDfm off
    // end here.
    if ((files.Forms == 0 || !FOptions.CheckDfm) &&
        (files.Sources == 0 || !FOptions.SpellsSources()))
        return false;
    bool reused = false;
    // Only running out of memory becomes a finding here; any other exception goes on to the
    // caller.
    try {
        FLexicon = FLexicons->Get(FDictionaries, reused);
    } catch (const std::bad_alloc&) {
        // What was loaded is freed again: the run goes on with the other checks.
        runFindings
            .Add(fcFile, fsError, "", 0, "dictionary",
                 "Dictionaries " + JoinStrings(FDictionaries.Languages, ", ") +
                     " not loaded: out of memory while loading them from " + FDictionaries.Folder)
            .Rule = TRule::DictionaryProblem;
        return false;
    }
    // The notes are logged by the run that loads the lexicon, not by those that reuse it.
    if (reused)
        LogLine("Dictionaries: already loaded");
    else
        for (const std::string& note : FLexicon->Notes())
            LogLine(note);
    // Starts from an empty object, so that the languages of an earlier run don't add up.
    FOtherLanguages = TOtherLanguages();
    LoadOtherLanguages(FDictionaries, FOtherLanguages);
    // The errors are reported for a reused lexicon too, as each run has its own findings. They
    // don't stop the run: one loaded dictionary is enough to spell.
    for (const std::string& message : FLexicon->Errors())
        runFindings.Add(fcFile, fsError, "", 0, "dictionary", message).Rule =
            TRule::DictionaryProblem;
    FSpelling = FLexicon->DictionaryCount() > 0;
    return FSpelling;
}

// One counter per slot, so calls with different slots fill different counters. Slots passed to the
// survey methods must be from 0 to slots - 1, as they index the vector unchecked.
void TSpellingCheck::BeginSurvey(int slots) {
    FSurveyCounts.assign(static_cast<size_t>(slots), TIdentifierCounts());
}

void TSpellingCheck::SurveyForm(std::string_view text, int slot) {
    FSurveyCounts[static_cast<size_t>(slot)].AddForm(text);
}

void TSpellingCheck::SurveySource(std::string_view text, int slot) {
    FSurveyCounts[static_cast<size_t>(slot)].AddSource(text);
}

// Needs the lexicon of a successful Prepare, which it asks whether a word is known.
void TSpellingCheck::EndSurvey() {
    FVocabulary.emplace(TProjectVocabulary::FromCounts(std::move(FSurveyCounts)));
    FSurveyCounts.clear();
    // Written more than once and known: a misspelling is seldom made the same way twice.
    constexpr int often = 2;
    for (const auto& [word, count] : FVocabulary->CommentWords())
        if (count >= often && word.size() >= TCommonLongWords::Shortest && FLexicon->Knows(word))
            FProjectLongWords.Add(word);
}

// Tests CheckDfm itself, since WantsForms is also true in a run that spells only sources. After a
// cancel the walk over the form goes on, but its remaining texts are skipped.
void TSpellingCheck::CheckForm(const std::string& file, const TDfmObject& root,
                               std::string_view text, TAncestorSource*,
                               TFileOutcome& outcome) const {
    if (!FOptions.CheckDfm)
        return;
    ForEachFormText(
        root, text, FOptions,
        [&](const std::string& context, const std::string& formText, const TPlaceOfWord& placeOf) {
            if (!outcome.Cancelled())
                SpellText(file, placeOf, context, formText, TRule::UnknownWordInForm,
                          outcome.Findings);
        });
}

void TSpellingCheck::CheckSource(const std::string& file, std::string_view text,
                                 TFileOutcome& outcome) const {
    TScanOptions scan;
    scan.CheckComments = FOptions.CheckComments;
    scan.CheckStrings = FOptions.CheckStrings;
    scan.SkipCodeLikeComments = FOptions.SkipCodeLikeComments;
    TSourceTextEvents events;
    events.OnText = [&](const TSourceText& source, const TWordSet& fileWords) {
        if (outcome.Cancelled())
            return;
        SpellText(file, source.PlaceOf, source.Context, source.Text, source.Rule, outcome.Findings,
                  &fileWords);
    };
    // Left empty without other languages, which makes the walk spell every comment.
    if (!FOtherLanguages.Empty())
        events.IsOtherLanguage = [this](std::string_view comment) {
            return FOtherLanguages.IsOtherLanguage(comment);
        };
    const TSourceTexts texts = ForEachSourceText(text, scan, events);
    outcome.OtherLanguageComments = texts.OtherLanguageComments;
    // Taken back only after the walk, because a suppression may stand behind the text it covers:
    // in Show("Teh"); // quillmark:ignore-line the literal is spelled before the comment is read.
    // Findings of other categories or files stay.
    if (!texts.IgnoredLines.empty())
        outcome.Findings.RemoveIf([&](const TFinding& f) {
            return f.Category == fcSpelling && f.FileName == file &&
                   texts.IgnoredLines.contains(f.Line);
        });
}

// Without a survey the vocabulary is passed as null, and the long words are the ones Prepare set.
TMisspellingGuesser TSpellingCheck::Guesser() const {
    return TMisspellingGuesser(*FLexicon, FLexicon->Misspellings(),
                               FVocabulary ? &*FVocabulary : nullptr, FProjectLongWords);
}

// The memo outlives the judge made here, so it serves all texts of the run; that is why FMemo is
// mutable.
TTypoJudge TSpellingCheck::Judge(const TMisspellingGuesser& guesser) const {
    TTypoJudge::TOptions options;
    options.Vocabulary = FVocabulary ? &*FVocabulary : nullptr;
    options.ReportAllUnknown = FOptions.ReportAllUnknown;
    return TTypoJudge(*FLexicon, guesser, options, FMemo);
}

void TSpellingCheck::SpellText(const std::string& fileName, const TPlaceOfWord& placeOf,
                               const std::string& context, const std::string& text, TRule rule,
                               TFindingList& findings, const TWordSet* fileWords) const {
    TWordSet unknownWords;
    std::vector<size_t> offsets;
    // offsets runs parallel to unknownWords: offsets[i] is where word i first stands in text.
    CollectUnknownWords(text, FOptions.Words, *FLexicon, unknownWords, &offsets);
    if (unknownWords.Empty())
        return;
    const std::string details = "Text: " + ShownText(text);
    // The guesser is a named local declared before the judge that is built on it, so it is
    // destroyed after it.
    const TMisspellingGuesser guesser = Guesser();
    const TTypoJudge judge = Judge(guesser);
    // The items of a form's list are entries of a list, as string literals often are.
    const TRule judgedAs = rule == TRule::UnknownWordInForm && context.ends_with("Items.Strings")
                               ? TRule::UnknownWordInString
                               : rule;
    using TRank = TUnknownWordVerdict::TRank;
    for (int i = 0; i < unknownWords.Count(); ++i) {
        const std::string& word = unknownWords[i];
        if (fileWords && fileWords->Contains(word))
            continue;
        const size_t offset = offsets[static_cast<size_t>(i)];
        TUnknownWordVerdict verdict = judge.Judge(word, text, offset, judgedAs);
        if (verdict.Rank == TRank::Hidden)
            continue;
        const bool likely = verdict.Rank == TRank::LikelyMisspelling;
        const TTextPlace place = placeOf(offset);
        // Other unknown words are only notes unless ReportAllUnknown makes them warnings. The
        // reference stays good for the lines below, as nothing is added to findings before the
        // next word.
        TFinding& f =
            findings.Add(fcSpelling, likely || FOptions.ReportAllUnknown ? fsWarning : fsInfo,
                         fileName, place.Line, context, "Unknown word \"" + ShownText(word) + "\"");
        f.Column = place.Column;
        f.Word = word;
        // The caller's rule, not judgedAs: an entry of a form's list is judged like a literal but
        // reported as a form's word.
        f.Rule = rule;
        f.Details = details;
        if (likely) {
            // Details reads the correction before the next line moves it away.
            f.Details = "Did you mean \"" + verdict.Guess.Correction + "\"?\n" + details;
            f.Suggestion = std::move(verdict.Guess.Correction);
            f.SuggestionCertain = verdict.Guess.Certain;
        }
    }
}

// Cuts by code points, so no UTF-8 sequence is split. With 121 ASCII letters, keptBytes becomes
// 117 at the 118th, and the 121st exceeds the limit: 117 letters and "..." make 120. A text of
// exactly 120 is returned whole.
std::string ShownText(const std::string& text) {
    std::string shown = ReplaceChar(ReplaceChar(TrimControl(text), '\r', ' '), '\n', ' ');
    constexpr int limit = 120;
    constexpr int kept = 117;
    size_t pos = 0;
    size_t keptBytes = 0;
    int codePoints = 0;
    while (pos < shown.size()) {
        if (codePoints == kept)
            keptBytes = pos;
        const int length = Utf8SequenceLength(shown, pos);
        // A byte that starts no valid sequence counts as one code point, so the loop always moves
        // on.
        pos += length > 0 ? static_cast<size_t>(length) : 1;
        if (++codePoints > limit)
            return shown.substr(0, keptBytes) + "...";
    }
    return shown;
}
