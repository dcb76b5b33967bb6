/*
 * Builds the settings dialog in code and moves values between its controls and AppSettings. The
 * constructor makes four sheets with the small Add helpers; each show then runs FormShow, which
 * copies the settings into the controls. While the user types, two verdict methods write the
 * reason for a refusal into red labels. OK asks the same verdicts again and stores the controls
 * only when both pass, so AppSettings stays as it was while the dialog is being edited or after
 * Cancel. Lists travel as one entry per line through JoinLines and SplitLines.
 */
#include "ui/FormSettings.h"

#include "core/FileUtil.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "core/TextUtil.h"
#include "spelling/PropertyPatterns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>
#include <limits>
#include <vector>

namespace {
// Typing what is not a number, or a number below the minimum, is refused at the key press.
QSpinBox* NewSpinBox(int minimum) {
    // The upper end is the largest int, so in practice only the minimum limits what the user can
    // enter.
    auto* spin = new QSpinBox;
    spin->setRange(minimum, std::numeric_limits<int>::max());
    spin->setFixedWidth(110);
    return spin;
}

// Whether the decoder knows a code page setting ("cp1250", "ISO-8859-2", "ansi", ...).
bool IsKnownCodepage(const QString& name) {
    // The decoder answers an unknown name with an empty string. Blanks around the name are removed
    // first, so " cp1250 " is judged as "cp1250"; btnOkClick trims the text too before it stores
    // it.
    return !IconvCodepageName(name.trimmed().toStdString()).empty();
}

// A code page name is acceptable when the decoder knows it; anything else may be on its way to
// one while it is typed.
class TCodepageValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid is never returned, because it would block the key press: on the way to "cp1250" the
    // user has to pass through "cp". An unfinished name is refused later, by CodepageAccepted.
    State validate(QString& input, int&) const override {
        return IsKnownCodepage(input) ? Acceptable : Intermediate;
    }
};

// The Add helpers make their widgets without a parent. Adding them to a layout that is already
// installed on a sheet makes them children of that sheet, which then deletes them. Call them only
// after the sheet's layout exists.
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

QSpinBox* AddSpinBox(QVBoxLayout* layout, const char* caption, int minimum) {
    auto* label = new QLabel(caption);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* spin = NewSpinBox(minimum);
    layout->addWidget(spin);
    label->setBuddy(spin);
    return spin;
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

// The reverse of SplitLines for entries that are trimmed and not blank: {"a", "b"} becomes "a\nb"
// and comes back as the same two entries. An empty list gives an empty text.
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
        // Trimming comes before the test for empty, so a line of blanks is dropped too: " foo ", "
        // " and "foo" give "foo" twice.
        std::string trimmed = TrimControl(line);
        if (!trimmed.empty())
            lines.push_back(std::move(trimmed));
    }
    return lines;
}

// The first entry that can name no property path, as the settings would take it; "" when every
// one can.
std::string FirstUnacceptedPattern(const QPlainTextEdit* memo) {
    for (const std::string& entry : SplitLines(memo->toPlainText()))
        if (!PropertyPatternProblem(entry).empty())
            return entry;
    // SplitLines drops blank lines, so a refused entry is never empty and the empty result can
    // stand for "nothing refused".
    return {};
}
} // namespace

// Only EInOutError is turned into a message; another exception passes on to the caller. Nothing
// here undoes changes in AppSettings, so after a failed save they still hold in memory.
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
    // This replaces the whole set of window flags, so the title bar asks for a close button and no
    // others; the last flag gives the thin frame of a fixed-size dialog on Windows.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The tab widget must exist before the Build calls, since each of them adds its sheet to it.
    // The order of the calls is the order of the tabs.
    pageControl = new QTabWidget(this);
    BuildGeneralSheet();
    BuildTabOrderSheet();
    BuildSpellingSheet();
    BuildKeysSheet();

    btnOk = new QPushButton("OK");
    btnOk->setFixedSize(75, 25);
    // Enter in a one-line edit presses this button; in the memos it starts a new line instead.
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSettings::btnOkClick);
    btnCancel = new QPushButton("Cancel");
    btnCancel->setFixedSize(75, 25);
    // Cancel needs no clean-up: the edits live in the controls alone, and the next show fills
    // those again from AppSettings.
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
    auto* codepageLabel = new QLabel("Code page used for files that are not valid UTF-8:");
    layout->addWidget(codepageLabel);
    auto* codepageRow = new QHBoxLayout;
    cbCodepage = new QComboBox;
    // This has to come before setValidator, which acts on the line edit that only an editable box
    // has. With NoInsert a typed name does not join the drop-down list when Enter is pressed.
    cbCodepage->setEditable(true);
    cbCodepage->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& codepage : KnownCodepageSettings())
        cbCodepage->addItem(ToQt(codepage));
    cbCodepage->setValidator(new TCodepageValidator(cbCodepage));
    cbCodepage->setFixedWidth(160);
    codepageLabel->setBuddy(cbCodepage);
    lblCodepageError = new QLabel;
    lblCodepageError->setStyleSheet("color: red");
    codepageRow->addWidget(cbCodepage);
    codepageRow->addWidget(lblCodepageError, 1);
    // The row was made without a parent, so its box and label get the sheet as their parent here.
    layout->addLayout(codepageRow);
    // Connected after the items are added and the label is made: filling the box can already
    // change its text, and the slot writes to the label. The slot's bool result is of no use to
    // the signal and is dropped.
    connect(cbCodepage, &QComboBox::editTextChanged, this, &TfrmSettings::ShowCodepageVerdict);
    layout->addSpacing(12);
    memoIgnoredPaths = AddMemo(layout,
                               "Ignored files and folders, excluded from all checks (one full "
                               "path per line; folders end with /):",
                               470, 150);
    layout->addStretch();
    // The sheet was created without a parent; addTab hands it to the tab widget, which owns it
    // from then on.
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
    // The position in this list is what tabOrder.mode stores: 0 for rows, 1 for columns, 2 for
    // layout. Reordering the entries or putting one in between would change the meaning of
    // settings already saved.
    cbTabMode->addItems({"Rows: top to bottom, left to right",
                         "Columns: left to right, top to bottom",
                         "Layout: blocks as a person reads them"});
    cbTabMode->setFixedWidth(300);
    layout->addWidget(cbTabMode);
    layout->addSpacing(12);
    // Zero is allowed here, unlike the minimum word length on the spelling sheet, which starts at
    // 1.
    spinTolerance = AddSpinBox(
        layout, "Tolerance in pixels (controls this close are in the same row / column):", 0);
    layout->addStretch();
    pageControl->addTab(tsTabOrder, "TabOrder");
}

void TfrmSettings::BuildKeysSheet() {
    tsKeys = new QWidget;
    auto* layout = new QVBoxLayout(tsKeys);
    layout->setContentsMargins(16, 16, 16, 16);
    chbKeysEnabled = AddCheckBox(layout, "Check keyboard access (access keys, labels, default "
                                         "and cancel buttons) in DFM files");
    layout->addStretch();
    pageControl->addTab(tsKeys, "Keyboard");
}

void TfrmSettings::BuildSpellingSheet() {
    tsSpelling = new QWidget;
    auto* layout = new QVBoxLayout(tsSpelling);
    layout->setContentsMargins(16, 12, 16, 12);
    chbSpellEnabled = AddCheckBox(layout, "Check spelling");
    edLanguages = AddEdit(
        layout,
        "Dictionaries (files in dict folder, comma separated; a word must be known in any):", 300);

    // The three boxes choose which kinds of text are spelled and share one row, so they are placed
    // by hand instead of through AddCheckBox, which puts each box on a line of its own.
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
    chbSpellReportAll = AddCheckBox(
        layout, "Report every unknown word as a warning (for projects that keep a word list)");
    edDfmProps = AddEdit(layout, "DFM properties holding text (comma separated):", 470);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Minimum word length:"), 0, 0);
    spinMinLength = NewSpinBox(1);
    grid->addWidget(spinMinLength, 0, 1);
    chbSpellSkipAllCaps = new QCheckBox("Skip ALL CAPS words");
    grid->addWidget(chbSpellSkipAllCaps, 0, 2);
    grid->addWidget(new QLabel("MixedCase identifiers:"), 1, 0);
    cbCamelCase = new QComboBox;
    // The index is stored as spelling.camelCase, 0 to skip and 1 to split, so the order of these
    // entries must stay.
    cbCamelCase->addItems({"Skip", "Split into words and check"});
    cbCamelCase->setFixedWidth(220);
    grid->addWidget(cbCamelCase, 1, 1, 1, 2, Qt::AlignLeft);
    // The empty column 3 takes the spare width, which keeps the labels and controls in columns 0
    // to 2 close together.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    memoIgnore = AddMemo(layout, "Ignored words (one per line):", 470, 84);
    memoIgnore->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoIgnoreProperties = AddMemo(layout,
                                   "Form texts never spelled (one property path per line, * for "
                                   "any run of characters: frmMain.lblCopyright.Caption, *.Hint):",
                                   470, 60);
    lblIgnorePropertiesError = new QLabel;
    lblIgnorePropertiesError->setStyleSheet("color: red");
    lblIgnorePropertiesError->setWordWrap(true);
    layout->addWidget(lblIgnorePropertiesError);
    // The verdict follows each change of the text, so the red label goes away as soon as the last
    // refused entry is corrected, before OK is pressed.
    connect(memoIgnoreProperties, &QPlainTextEdit::textChanged, this,
            &TfrmSettings::ShowIgnorePropertiesVerdict);
    layout->addStretch();
    pageControl->addTab(tsSpelling, "Spelling");
}

void TfrmSettings::showEvent(QShowEvent* event) {
    // Filling comes before the base class handles the event, so the dialog appears with current
    // values, and edits dropped by an earlier Cancel do not come back.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmSettings::FormShow() {
    const TGeneralSettings& general = AppSettings.general;
    chbGeneralCheckOnOpen->setChecked(general.checkOnOpen);
    edExtensions->setText(ToQt(general.sourceExtensions));
    cbCodepage->setEditText(ToQt(general.fallbackCodepage));
    // editTextChanged is sent only when the text really changes. If the box already shows the
    // stored name, setEditText sends nothing, so the label is brought up to date by this direct
    // call.
    ShowCodepageVerdict();
    memoIgnoredPaths->setPlainText(JoinLines(general.ignoredPaths));

    chbKeysEnabled->setChecked(AppSettings.keys.enabled);
    const TTabOrderSettings& tabOrder = AppSettings.tabOrder;
    chbTabEnabled->setChecked(tabOrder.enabled);
    chbTabDuplicates->setChecked(tabOrder.checkDuplicates);
    chbTabGaps->setChecked(tabOrder.checkGaps);
    chbTabVisual->setChecked(tabOrder.checkVisualOrder);
    cbTabMode->setCurrentIndex(tabOrder.mode);
    spinTolerance->setValue(tabOrder.tolerance);

    const TSpellSettings& spelling = AppSettings.spelling;
    chbSpellEnabled->setChecked(spelling.enabled);
    edLanguages->setText(ToQt(spelling.languages));
    chbSpellDfm->setChecked(spelling.checkDfm);
    chbSpellComments->setChecked(spelling.checkComments);
    chbSpellStrings->setChecked(spelling.checkStrings);
    chbSpellSkipCode->setChecked(spelling.skipCodeLikeComments);
    chbSpellVocabulary->setChecked(spelling.projectVocabulary);
    chbSpellReportAll->setChecked(spelling.reportAllUnknown);
    edDfmProps->setText(ToQt(spelling.dfmProperties));
    // setValue moves a number outside the range to its nearest end: a stored 0 is shown as 1, and
    // OK then stores 1. The tolerance above is treated the same way with 0 as its lower end.
    spinMinLength->setValue(spelling.minWordLength);
    chbSpellSkipAllCaps->setChecked(spelling.skipAllCaps);
    cbCamelCase->setCurrentIndex(spelling.camelCase);
    memoIgnore->setPlainText(JoinLines(spelling.ignoreWords));
    memoIgnoreProperties->setPlainText(JoinLines(spelling.ignoreProperties));
    ShowIgnorePropertiesVerdict();
}

// A value the decoder does not know is not stored in place of a working one: the dialog stays
// open and says why beside the box.
bool TfrmSettings::CodepageAccepted() {
    if (ShowCodepageVerdict())
        return true;
    // The user may have pressed OK on another tab, so the sheet is brought to the front before its
    // box gets the focus.
    pageControl->setCurrentWidget(tsGeneral);
    cbCodepage->setFocus();
    return false;
}

bool TfrmSettings::ShowCodepageVerdict() {
    // The current text is judged, not the selected list entry, because a name may be typed that
    // the list does not offer.
    const bool known = IsKnownCodepage(cbCodepage->currentText());
    lblCodepageError->setText(known ? QString() : QString("Unknown code page"));
    return known;
}

// An entry that can name no property would silently spell what the user meant to leave out; the
// dialog stays open with the cursor on it.
bool TfrmSettings::IgnorePropertiesAccepted() {
    if (ShowIgnorePropertiesVerdict())
        return true;
    pageControl->setCurrentWidget(tsSpelling);
    memoIgnoreProperties->setFocus();
    // find searches forward from the cursor, so without this step an entry above the cursor would
    // be missed. When the text is found it is selected, which shows the user what to correct.
    memoIgnoreProperties->moveCursor(QTextCursor::Start);
    memoIgnoreProperties->find(ToQt(FirstUnacceptedPattern(memoIgnoreProperties)));
    return false;
}

bool TfrmSettings::ShowIgnorePropertiesVerdict() {
    // One entry is named at a time, the first refused one. Once it is corrected, the next change
    // of the text brings up the following one, if there is one. The reason in brackets comes from
    // asking PropertyPatternProblem about that entry again.
    const std::string entry = FirstUnacceptedPattern(memoIgnoreProperties);
    lblIgnorePropertiesError->setText(entry.empty()
                                          ? QString()
                                          : ToQt("Not a property path: \"" + entry + "\" (" +
                                                 PropertyPatternProblem(entry) + ")"));
    return entry.empty();
}

void TfrmSettings::btnOkClick() {
    // Both checks come before the first assignment, so a refusal leaves AppSettings untouched
    // instead of half stored. If the code page is refused, the second check does not run, and the
    // focus stays on the code page box.
    if (!CodepageAccepted() || !IgnorePropertiesAccepted())
        return;
    TGeneralSettings& general = AppSettings.general;
    general.checkOnOpen = chbGeneralCheckOnOpen->isChecked();
    general.sourceExtensions = TrimControl(FromQt(edExtensions->text()));
    general.fallbackCodepage = TrimControl(FromQt(cbCodepage->currentText()));
    general.ignoredPaths = SplitLines(memoIgnoredPaths->toPlainText());

    AppSettings.keys.enabled = chbKeysEnabled->isChecked();
    TTabOrderSettings& tabOrder = AppSettings.tabOrder;
    tabOrder.enabled = chbTabEnabled->isChecked();
    tabOrder.checkDuplicates = chbTabDuplicates->isChecked();
    tabOrder.checkGaps = chbTabGaps->isChecked();
    tabOrder.checkVisualOrder = chbTabVisual->isChecked();
    tabOrder.mode = cbTabMode->currentIndex();
    tabOrder.tolerance = spinTolerance->value();

    TSpellSettings& spelling = AppSettings.spelling;
    spelling.enabled = chbSpellEnabled->isChecked();
    spelling.languages = TrimControl(FromQt(edLanguages->text()));
    spelling.checkDfm = chbSpellDfm->isChecked();
    spelling.checkComments = chbSpellComments->isChecked();
    spelling.checkStrings = chbSpellStrings->isChecked();
    spelling.skipCodeLikeComments = chbSpellSkipCode->isChecked();
    spelling.projectVocabulary = chbSpellVocabulary->isChecked();
    spelling.reportAllUnknown = chbSpellReportAll->isChecked();
    spelling.dfmProperties = TrimControl(FromQt(edDfmProps->text()));
    spelling.minWordLength = spinMinLength->value();
    spelling.skipAllCaps = chbSpellSkipAllCaps->isChecked();
    spelling.camelCase = cbCamelCase->currentIndex();
    // The lists are replaced as a whole, so a line deleted in the memo is gone from the settings
    // too.
    spelling.ignoreWords = SplitLines(memoIgnore->toPlainText());
    spelling.ignoreProperties = SplitLines(memoIgnoreProperties->toPlainText());
    // Closes the dialog with the accepted result, by which a caller can tell that the settings
    // were stored and may need saving.
    accept();
}
