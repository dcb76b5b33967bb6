#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// Edits the general, TabOrder, spelling and keyboard settings of AppSettings in place: every show
// fills the controls from the settings, OK stores them back. Writing the file is the caller's
// business.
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
    QWidget* tsKeys;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    QCheckBox* chbGeneralCheckOnOpen;
    QLineEdit* edExtensions;
    QComboBox* cbCodepage;
    QLabel* lblCodepageError;
    QPlainTextEdit* memoIgnoredPaths;

    QCheckBox* chbTabEnabled;
    QCheckBox* chbTabDuplicates;
    QCheckBox* chbTabGaps;
    QCheckBox* chbTabVisual;
    QComboBox* cbTabMode;
    QSpinBox* spinTolerance;

    QCheckBox* chbSpellEnabled;
    QCheckBox* chbKeysEnabled;
    QLineEdit* edLanguages;
    QCheckBox* chbSpellDfm;
    QCheckBox* chbSpellComments;
    QCheckBox* chbSpellStrings;
    QCheckBox* chbSpellSkipCode;
    QCheckBox* chbSpellVocabulary;
    QCheckBox* chbSpellReportAll;
    QLineEdit* edDfmProps;
    QSpinBox* spinMinLength;
    QCheckBox* chbSpellSkipAllCaps;
    QComboBox* cbCamelCase;
    QPlainTextEdit* memoIgnore;
    QPlainTextEdit* memoIgnoreProperties;
    QLabel* lblIgnorePropertiesError;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGeneralSheet();
    void BuildTabOrderSheet();
    void BuildSpellingSheet();
    void BuildKeysSheet();
    bool CodepageAccepted();
    bool ShowCodepageVerdict();
    bool IgnorePropertiesAccepted();
    bool ShowIgnorePropertiesVerdict();
};

// Saves AppSettings; a failure is shown as "Cannot save settings" with its reason. Returns
// whether the file was written.
bool SaveSettings(QWidget* parent);
