#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// Edits the general, TabOrder and spelling settings of AppSettings in place: every show fills
// the controls from the settings, OK stores them back. Writing the file is the caller's business.
class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget* parent = nullptr);

    void FormShow();
    void btnOkClick();

    QTabWidget* pageControl;
    QWidget* tsGeneral;
    QWidget* tsTabOrder;
    QWidget* tsSpelling;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    QCheckBox* chbGeneralCheckOnOpen;
    QLineEdit* edExtensions;
    QLineEdit* edCodepage;
    QPlainTextEdit* memoIgnoredPaths;

    QCheckBox* chbTabEnabled;
    QCheckBox* chbTabDuplicates;
    QCheckBox* chbTabGaps;
    QCheckBox* chbTabVisual;
    QComboBox* cbTabMode;
    QLineEdit* edTolerance;

    QCheckBox* chbSpellEnabled;
    QLineEdit* edLanguages;
    QCheckBox* chbSpellDfm;
    QCheckBox* chbSpellComments;
    QCheckBox* chbSpellStrings;
    QCheckBox* chbSpellSkipCode;
    QCheckBox* chbSpellVocabulary;
    QLineEdit* edDfmProps;
    QLineEdit* edMinLength;
    QCheckBox* chbSpellSkipAllCaps;
    QComboBox* cbCamelCase;
    QPlainTextEdit* memoIgnore;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGeneralSheet();
    void BuildTabOrderSheet();
    void BuildSpellingSheet();
};

// Reads a 32-bit signed decimal number; leading blanks are allowed, anything after the digits
// is not.
bool TryParseInt32(const std::string& text, int& value);

// Saves AppSettings; a failure is shown as "Cannot save settings" with its reason. Returns
// whether the file was written.
bool SaveSettings(QWidget* parent);
