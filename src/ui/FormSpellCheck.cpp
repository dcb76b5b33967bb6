#include "ui/FormSpellCheck.h"

#include "core/Settings.h"
#include "core/TextUtil.h"
#include "project/ProjectCheck.h"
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

void TfrmSpellCheck::PrepareFilter() {
    FIgnoredWords.clear();
    for (const std::string& word : AppSettings.spelling.ignoreWords)
        FIgnoredWords.insert(Utf8CaseFold(word));
}

// The same comparison as TSpellSettings::IsIgnoredWord, against the list folded beforehand.
bool TfrmSpellCheck::AcceptFinding(const TFinding& finding) const {
    return finding.Word.empty() || !FIgnoredWords.contains(Utf8CaseFold(finding.Word));
}

void TfrmSpellCheck::ShowDetails(const TFinding& finding) {
    TfrmCheckBase::ShowDetails(finding);
    if (finding.Word.empty())
        return;
    std::vector<std::string> suggestions;
    Checker().Suggest(finding.Word, suggestions);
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
    AppSettings.spelling.ignoreWords.push_back(word);
    Checker().AddIgnoredWord(word);
    SaveSettings(this);
    ApplyFilter();
}
