#include "ui/FormSettings.h"

#include "core/FileUtil.h"
#include "core/Settings.h"
#include "core/TextUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <vector>

namespace {
QCheckBox* AddCheckBox(QVBoxLayout* layout, const char* caption) {
    auto* box = new QCheckBox(caption);
    layout->addWidget(box);
    return box;
}

QLineEdit* AddEdit(QVBoxLayout* layout, const char* caption, int width) {
    auto* label = new QLabel(caption);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* edit = new QLineEdit;
    edit->setFixedWidth(width);
    layout->addWidget(edit);
    label->setBuddy(edit);
    return edit;
}

QPlainTextEdit* AddMemo(QVBoxLayout* layout, const char* caption, int width, int height) {
    auto* label = new QLabel(caption);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* memo = new QPlainTextEdit;
    memo->setFixedSize(width, height);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memo);
    return memo;
}

QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}
std::string FromQt(const QString& s) {
    return s.toStdString();
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << ToQt(line);
    return list.join('\n');
}

// Every line trimmed; blank lines dropped; order and duplicates kept.
std::vector<std::string> SplitLines(const QString& text) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitString(FromQt(text), '\n')) {
        std::string trimmed = TrimControl(line);
        if (!trimmed.empty())
            lines.push_back(std::move(trimmed));
    }
    return lines;
}

int ParsedOr(const QLineEdit* edit, int previous) {
    int value = 0;
    return TryParseInt32(FromQt(edit->text()), value) ? value : previous;
}
} // namespace

bool TryParseInt32(const std::string& text, int& value) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (*first == '+' && first + 1 != last && first[1] != '-')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

bool SaveSettings(QWidget* parent) {
    try {
        AppSettings.Save();
        return true;
    } catch (const EInOutError& error) {
        QMessageBox::warning(parent, "Settings",
                             QString("Cannot save settings\n\n") + ToQt(error.what()));
        return false;
    }
}

TfrmSettings::TfrmSettings(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Settings");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    pageControl = new QTabWidget(this);
    BuildGeneralSheet();
    BuildTabOrderSheet();
    BuildSpellingSheet();

    btnOk = new QPushButton("OK");
    btnOk->setFixedSize(75, 25);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSettings::btnOkClick);
    btnCancel = new QPushButton("Cancel");
    btnCancel->setFixedSize(75, 25);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* pnlBottom = new QHBoxLayout;
    pnlBottom->setContentsMargins(8, 8, 8, 8);
    pnlBottom->addStretch();
    pnlBottom->addWidget(btnOk);
    pnlBottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageControl);
    layout->addLayout(pnlBottom);
    // Sized by its contents and not resizable by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmSettings::BuildGeneralSheet() {
    tsGeneral = new QWidget;
    auto* layout = new QVBoxLayout(tsGeneral);
    layout->setContentsMargins(16, 16, 16, 16);
    chbGeneralCheckOnOpen = AddCheckBox(layout, "Run all checks after opening a project");
    layout->addSpacing(12);
    edExtensions =
        AddEdit(layout, "File extensions scanned when a folder is opened (comma separated):", 470);
    layout->addSpacing(12);
    edCodepage = AddEdit(
        layout, "Code page used for files that are not valid UTF-8 (e.g. cp1250, cp1252):", 160);
    layout->addSpacing(12);
    memoIgnoredPaths = AddMemo(layout,
                               "Ignored files and folders, excluded from all checks (one full "
                               "path per line; folders end with /):",
                               470, 150);
    layout->addStretch();
    pageControl->addTab(tsGeneral, "General");
}

void TfrmSettings::BuildTabOrderSheet() {
    tsTabOrder = new QWidget;
    auto* layout = new QVBoxLayout(tsTabOrder);
    layout->setContentsMargins(16, 16, 16, 16);
    chbTabEnabled = AddCheckBox(layout, "Check TabOrder in DFM files");
    layout->addSpacing(12);
    chbTabDuplicates = AddCheckBox(layout, "Report duplicate TabOrder values");
    chbTabGaps = AddCheckBox(layout, "Report gaps in TabOrder numbering");
    chbTabVisual =
        AddCheckBox(layout, "Report TabOrder that differs from the visual order of controls");
    layout->addSpacing(12);
    layout->addWidget(new QLabel("Expected visual order:"));
    cbTabMode = new QComboBox;
    cbTabMode->addItems({"Rows: top to bottom, left to right",
                         "Columns: left to right, top to bottom",
                         "Layout: blocks as a person reads them"});
    cbTabMode->setFixedWidth(300);
    layout->addWidget(cbTabMode);
    layout->addSpacing(12);
    edTolerance = AddEdit(
        layout, "Tolerance in pixels (controls this close are in the same row / column):", 80);
    layout->addStretch();
    pageControl->addTab(tsTabOrder, "TabOrder");
}

void TfrmSettings::BuildSpellingSheet() {
    tsSpelling = new QWidget;
    auto* layout = new QVBoxLayout(tsSpelling);
    layout->setContentsMargins(16, 12, 16, 12);
    chbSpellEnabled = AddCheckBox(layout, "Check spelling");
    edLanguages = AddEdit(
        layout,
        "Dictionaries (files in dict folder, comma separated; a word must be known in any):", 300);

    auto* parts = new QHBoxLayout;
    chbSpellDfm = new QCheckBox("DFM texts");
    chbSpellComments = new QCheckBox("Source comments");
    chbSpellStrings = new QCheckBox("String literals");
    for (QCheckBox* box : {chbSpellDfm, chbSpellComments, chbSpellStrings}) {
        box->setFixedWidth(150);
        parts->addWidget(box);
    }
    parts->addStretch();
    layout->addLayout(parts);
    chbSpellSkipCode = AddCheckBox(layout, "Skip comments that look like commented-out code");
    chbSpellVocabulary = AddCheckBox(
        layout, "Know the words of the project's own code (identifiers and their parts)");
    edDfmProps = AddEdit(layout, "DFM properties holding text (comma separated):", 470);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Minimum word length:"), 0, 0);
    edMinLength = new QLineEdit;
    edMinLength->setFixedWidth(50);
    grid->addWidget(edMinLength, 0, 1);
    chbSpellSkipAllCaps = new QCheckBox("Skip ALL CAPS words");
    grid->addWidget(chbSpellSkipAllCaps, 0, 2);
    grid->addWidget(new QLabel("MixedCase identifiers:"), 1, 0);
    cbCamelCase = new QComboBox;
    cbCamelCase->addItems({"Skip", "Split into words and check"});
    cbCamelCase->setFixedWidth(220);
    grid->addWidget(cbCamelCase, 1, 1, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    memoIgnore = AddMemo(layout, "Ignored words (one per line):", 470, 84);
    memoIgnore->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addStretch();
    pageControl->addTab(tsSpelling, "Spelling");
}

void TfrmSettings::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TfrmSettings::FormShow() {
    const TGeneralSettings& general = AppSettings.general;
    chbGeneralCheckOnOpen->setChecked(general.checkOnOpen);
    edExtensions->setText(ToQt(general.sourceExtensions));
    edCodepage->setText(ToQt(general.fallbackCodepage));
    memoIgnoredPaths->setPlainText(JoinLines(general.ignoredPaths));

    const TTabOrderSettings& tabOrder = AppSettings.tabOrder;
    chbTabEnabled->setChecked(tabOrder.enabled);
    chbTabDuplicates->setChecked(tabOrder.checkDuplicates);
    chbTabGaps->setChecked(tabOrder.checkGaps);
    chbTabVisual->setChecked(tabOrder.checkVisualOrder);
    cbTabMode->setCurrentIndex(tabOrder.mode);
    edTolerance->setText(QString::number(tabOrder.tolerance));

    const TSpellSettings& spelling = AppSettings.spelling;
    chbSpellEnabled->setChecked(spelling.enabled);
    edLanguages->setText(ToQt(spelling.languages));
    chbSpellDfm->setChecked(spelling.checkDfm);
    chbSpellComments->setChecked(spelling.checkComments);
    chbSpellStrings->setChecked(spelling.checkStrings);
    chbSpellSkipCode->setChecked(spelling.skipCodeLikeComments);
    chbSpellVocabulary->setChecked(spelling.projectVocabulary);
    edDfmProps->setText(ToQt(spelling.dfmProperties));
    edMinLength->setText(QString::number(spelling.minWordLength));
    chbSpellSkipAllCaps->setChecked(spelling.skipAllCaps);
    cbCamelCase->setCurrentIndex(spelling.camelCase);
    memoIgnore->setPlainText(JoinLines(spelling.ignoreWords));
}

void TfrmSettings::btnOkClick() {
    TGeneralSettings& general = AppSettings.general;
    general.checkOnOpen = chbGeneralCheckOnOpen->isChecked();
    general.sourceExtensions = TrimControl(FromQt(edExtensions->text()));
    general.fallbackCodepage = TrimControl(FromQt(edCodepage->text()));
    general.ignoredPaths = SplitLines(memoIgnoredPaths->toPlainText());

    TTabOrderSettings& tabOrder = AppSettings.tabOrder;
    tabOrder.enabled = chbTabEnabled->isChecked();
    tabOrder.checkDuplicates = chbTabDuplicates->isChecked();
    tabOrder.checkGaps = chbTabGaps->isChecked();
    tabOrder.checkVisualOrder = chbTabVisual->isChecked();
    tabOrder.mode = cbTabMode->currentIndex();
    tabOrder.tolerance = ParsedOr(edTolerance, tabOrder.tolerance);

    TSpellSettings& spelling = AppSettings.spelling;
    spelling.enabled = chbSpellEnabled->isChecked();
    spelling.languages = TrimControl(FromQt(edLanguages->text()));
    spelling.checkDfm = chbSpellDfm->isChecked();
    spelling.checkComments = chbSpellComments->isChecked();
    spelling.checkStrings = chbSpellStrings->isChecked();
    spelling.skipCodeLikeComments = chbSpellSkipCode->isChecked();
    spelling.projectVocabulary = chbSpellVocabulary->isChecked();
    spelling.dfmProperties = TrimControl(FromQt(edDfmProps->text()));
    spelling.minWordLength = std::max(1, ParsedOr(edMinLength, spelling.minWordLength));
    spelling.skipAllCaps = chbSpellSkipAllCaps->isChecked();
    spelling.camelCase = cbCamelCase->currentIndex();
    spelling.ignoreWords = SplitLines(memoIgnore->toPlainText());
    accept();
}
