#include "ui/FormSpellCheck.h"

#include "core/Settings.h"
#include "core/TextUtil.h"
#include "core/WordSet.h"
#include "project/Runner.h"
#include "ui/FormSettings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {
const char* const AddWordCaption = "Add word to ignore list";

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string result;
    for (const std::string& item : items)
        result += (result.empty() ? "" : separator) + item;
    return result;
}
} // namespace

TfrmSpellCheck::TfrmSpellCheck(QWidget* parent) : TfrmCheckBase(parent) {
    setWindowTitle("Spelling");
    FormCreate();
}

void TfrmSpellCheck::SetupPage() {
    miAddWord = new QAction(AddWordCaption, this);
    connect(miAddWord, &QAction::triggered, this, &TfrmSpellCheck::miAddWordClick);
    pmFindings->insertAction(miOpenFile, miAddWord);
}

bool TfrmSpellCheck::CheckEnabled() const {
    return AppSettings.spelling.enabled;
}

void TfrmSpellCheck::UpdateInfo() {
    lblInfo->setText(QString::fromStdString(
        "Dictionaries: " + AppSettings.spelling.languages +
        " (+ dict/technical.txt and ignore list). Change in Settings / Spelling."));
}

// Hides the words of the ignore list, also those added since the findings were made.
TFindingPredicate TfrmSpellCheck::FindingPredicate() const {
    return [ignored = TWordSet(AppSettings.spelling.ignoreWords)](const TFinding& finding) {
        return finding.Word.empty() || !ignored.Contains(finding.Word);
    };
}

void TfrmSpellCheck::ShowDetails(const TFinding& finding) {
    TfrmCheckBase::ShowDetails(finding);
    if (finding.Word.empty() || !Runner())
        return;
    std::vector<std::string> suggestions;
    Runner()->Speller().Suggest(finding.Word, suggestions, AppSettings.spelling.maxSuggestions);
    if (!suggestions.empty())
        AddDetailsLine("Suggestions: " + Join(suggestions, ", "));
}

void TfrmSpellCheck::UpdatePopup(const TFinding* finding) {
    const bool hasWord = finding && !finding->Word.empty();
    miAddWord->setEnabled(hasWord);
    miAddWord->setText(hasWord
                           ? QString::fromStdString("Add \"" + finding->Word + "\" to ignore list")
                           : QString(AddWordCaption));
}

void TfrmSpellCheck::miAddWordClick() {
    const TFinding* finding = SelectedFinding();
    if (!finding || finding->Word.empty())
        return;
    const std::string word = finding->Word;
    if (!BeginIgnoreAction([words = TWordSet({word})](const TFinding& shown) {
            return !shown.Word.empty() && words.Contains(shown.Word);
        }))
        return;
    AppSettings.spelling.ignoreWords.push_back(word);
    // A run still going skips the word from here on.
    if (Runner())
        Runner()->Speller().AddIgnoredWord(word);
    SaveSettings(this);
    ApplyFilter();
}
