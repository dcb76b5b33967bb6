/*
 * Drives the settings dialog as a user would and checks what reaches the global AppSettings.
 * FormShow copies the settings into the controls, the test edits them, and btnOkClick either
 * stores the values and accepts, or rejects and leaves the checked settings as they were. One test
 * instead reads the info line of the tab order page, which draws on the same global. Because
 * AppSettings is shared, init replaces it before each test, and a test that needs other starting
 * values must set them before the dialog is filled.
 */
#include "TestUtil.h"
#include "UiTestSupport.h"
#include "core/Settings.h"
#include "ui/FormSettings.h"
#include "ui/FormTabOrderCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

class TSettingsDialogTest : public QObject {
    Q_OBJECT

private:
    // A member and not a local of init, so that the directory outlives init and lasts through the
    // test that follows.
    std::unique_ptr<TTempDir> FDir;

private slots:
    // QtTest calls this before each test function and each data row, so every row starts from the
    // default values and nothing stored by one test is seen by the next.
    void init() {
        FDir = std::make_unique<TTempDir>();
        AppSettings = TAppSettings(*FDir / "quillmark.cfg");
    }

    // Keys typed into the number boxes over the stored values (tolerance 8, minimum word length
    // 3): what the box refuses never reaches the settings.
    void NumbersAreRefusedWhereTheyAreTyped_data() {
        // QtTest pairs this function with the test by the _data suffix. Column names and types
        // must match the QFETCH lines there.
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("minLength");
        QTest::addColumn<int>("storedTolerance");
        QTest::addColumn<int>("storedMinLength");
        QTest::newRow("plain numbers") << "12"
                                       << "5" << 12 << 5;
        // No letter gets in, so "abc" leaves the stored 8 alone, while "x2" loses the x and the 2
        // replaces the 3.
        QTest::newRow("letters are refused") << "abc"
                                             << "x2" << 8 << 2;
        // The minus is dropped and the digit still counts: "-3" gives 3 and "-5" gives 5.
        QTest::newRow("no sign below the minimum") << "-3"
                                                   << "-5" << 3 << 5;
        // The same key is valid in one box and not in the other: tolerance becomes 0, the word
        // length keeps its 3.
        QTest::newRow("zero is a tolerance, not a length") << "0"
                                                           << "0" << 0 << 3;
        // Digits are taken until the next one would overflow an int. 214748364 fits, but a further
        // 8 makes 2147483648, one above the maximum of 2147483647. Of the eleven nines, nine are
        // kept, as ten would be too large.
        QTest::newRow("out of 32-bit range") << "2147483648"
                                             << "99999999999" << 214748364 << 999999999;
    }

    void NumbersAreRefusedWhereTheyAreTyped() {
        QFETCH(QString, tolerance);
        QFETCH(QString, minLength);
        QFETCH(int, storedTolerance);
        QFETCH(int, storedMinLength);
        TfrmSettings dialog;
        dialog.FormShow();
        for (auto [box, keys] : {std::pair{dialog.spinTolerance, tolerance},
                                 std::pair{dialog.spinMinLength, minLength}}) {
            // With the old value selected, the first accepted key replaces it; otherwise the
            // digits would be mixed with the stored ones. A refused key leaves the selection in
            // place.
            box->selectAll();
            QTest::keyClicks(box, keys);
        }
        dialog.btnOkClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(AppSettings.tabOrder.tolerance, storedTolerance);
        QCOMPARE(AppSettings.spelling.minWordLength, storedMinLength);
    }

    void TheKeyboardCheckIsSwitchedOnItsOwnSheet() {
        TfrmSettings dialog;
        dialog.FormShow();
        QCOMPARE(dialog.pageControl->tabText(dialog.pageControl->indexOf(dialog.tsKeys)),
                 QString("Keyboard"));
        // The check is on in fresh settings, so switching it off below is a real change.
        QVERIFY(dialog.chbKeysEnabled->isChecked());
        dialog.chbKeysEnabled->setChecked(false);
        dialog.btnOkClick();
        QVERIFY(!AppSettings.keys.enabled);
        dialog.FormShow();
        QVERIFY(!dialog.chbKeysEnabled->isChecked());
    }

    void TheCodePageIsChosenOrTypedAndAnUnknownOneIsRefused() {
        TfrmSettings dialog;
        dialog.FormShow();
        // findText returns -1 when the entry is missing, so index 0 is a hit.
        QVERIFY(dialog.cbCodepage->findText("cp1252") >= 0);
        QVERIFY(dialog.cbCodepage->findText("ansi") >= 0);
        QCOMPARE(dialog.cbCodepage->currentText(), QString("cp1250"));

        // Leaves the General sheet first, so that the check below proves the refused OK brought it
        // back to the front.
        dialog.pageControl->setCurrentWidget(dialog.tsSpelling);
        // One digit too many after the valid "cp1250", so the text looks plausible but names no
        // known code page.
        dialog.cbCodepage->setEditText("cp12500");
        dialog.btnOkClick();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(AppSettings.general.fallbackCodepage, std::string("cp1250"));
        QCOMPARE(dialog.lblCodepageError->text(), QString("Unknown code page"));
        QCOMPARE(dialog.pageControl->currentWidget(), dialog.tsGeneral);

        // Any spelling the decoder reads is taken as typed.
        dialog.cbCodepage->setEditText("ISO-8859-2");
        // The message goes away on the edit itself, before OK is pressed again.
        QCOMPARE(dialog.lblCodepageError->text(), QString());
        dialog.btnOkClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(AppSettings.general.fallbackCodepage, std::string("ISO-8859-2"));

        // A setting the decoder does not know is shown as such when the dialog opens.
        AppSettings.general.fallbackCodepage = "bogus";
        dialog.FormShow();
        QCOMPARE(dialog.lblCodepageError->text(), QString("Unknown code page"));
    }

    void TextsAndListsAreTrimmed() {
        TfrmSettings dialog;
        dialog.FormShow();
        // Only the ends are trimmed: the blank after the inner comma survives in the expected
        // "cpp, dfm".
        dialog.edExtensions->setText("  cpp, dfm \t");
        dialog.edLanguages->setText(" en_US,de_DE ");
        // Six lines become four entries. The empty line and the one of blanks are dropped, the
        // others are trimmed, and the repeated "/src/a.cpp" is kept twice in its original order.
        dialog.memoIgnoredPaths->setPlainText(
            "  /src/old/ \n\n   \n/src/a.cpp\n/src/a.cpp\n/src/new");
        dialog.memoIgnore->setPlainText("\tOK\n \nTeh ");
        dialog.cbTabMode->setCurrentIndex(1);
        dialog.cbCamelCase->setCurrentIndex(1);
        dialog.chbTabGaps->setChecked(false);
        dialog.chbSpellVocabulary->setChecked(false);
        dialog.chbSpellReportAll->setChecked(true);
        dialog.btnOkClick();
        QCOMPARE(AppSettings.general.sourceExtensions, std::string("cpp, dfm"));
        QCOMPARE(AppSettings.spelling.languages, std::string("en_US,de_DE"));
        QCOMPARE(AppSettings.general.ignoredPaths,
                 (std::vector<std::string>{"/src/old/", "/src/a.cpp", "/src/a.cpp", "/src/new"}));
        QCOMPARE(AppSettings.spelling.ignoreWords, (std::vector<std::string>{"OK", "Teh"}));
        QCOMPARE(AppSettings.tabOrder.mode, 1);
        QCOMPARE(AppSettings.spelling.camelCase, 1);
        QVERIFY(!AppSettings.tabOrder.checkGaps);
        // This box was not touched, so switching off the gap check must not spill over into the
        // duplicate check.
        QVERIFY(AppSettings.tabOrder.checkDuplicates);
        QVERIFY(!AppSettings.spelling.projectVocabulary);
        QVERIFY(AppSettings.spelling.reportAllUnknown);
    }

    void FormTextsLeftUnspelledAreEditedAndABadEntryIsRefused() {
        // Has to be set before FormShow, which copies the list into the memo with one entry per
        // line.
        AppSettings.spelling.ignoreProperties = {"frmMain.lblCopyright.Caption", "*.Hint"};
        TfrmSettings dialog;
        dialog.FormShow();
        QCOMPARE(dialog.memoIgnoreProperties->toPlainText(),
                 QString("frmMain.lblCopyright.Caption\n*.Hint"));
        QCOMPARE(dialog.lblIgnorePropertiesError->text(), QString());

        // Said as the entry is typed, and OK stays on it.
        dialog.pageControl->setCurrentWidget(dialog.tsGeneral);
        dialog.memoIgnoreProperties->moveCursor(QTextCursor::End);
        // The filled text ends without a line break, so Return is needed to keep the typed entry
        // from running on from "*.Hint".
        QTest::keyClick(dialog.memoIgnoreProperties, Qt::Key_Return);
        QTest::keyClicks(dialog.memoIgnoreProperties, "frmAbout.lbl Version.Caption");
        QCOMPARE(dialog.lblIgnorePropertiesError->text(),
                 QString("Not a property path: \"frmAbout.lbl Version.Caption\" (a name holds no "
                         "blanks)"));
        dialog.btnOkClick();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // One bad entry holds back the whole list; the two valid lines above it are not stored
        // anew either.
        QCOMPARE(AppSettings.spelling.ignoreProperties,
                 (std::vector<std::string>{"frmMain.lblCopyright.Caption", "*.Hint"}));
        QCOMPARE(dialog.pageControl->currentWidget(), dialog.tsSpelling);
        // The offending line is left selected, without its neighbours, so typing replaces just
        // that entry.
        QCOMPARE(dialog.memoIgnoreProperties->textCursor().selectedText(),
                 QString("frmAbout.lbl Version.Caption"));

        // Replacing the text checks it again and clears the message. The surrounding blanks and
        // both empty lines are gone from the stored list, and a "*" after the form name is
        // accepted.
        dialog.memoIgnoreProperties->setPlainText(" frmAbout.* \n\nfrmMain.Caption\n");
        QCOMPARE(dialog.lblIgnorePropertiesError->text(), QString());
        dialog.btnOkClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(AppSettings.spelling.ignoreProperties,
                 (std::vector<std::string>{"frmAbout.*", "frmMain.Caption"}));
        // A bad entry already in the settings file is named when the dialog opens.
        AppSettings.spelling.ignoreProperties = {"Caption"};
        dialog.FormShow();
        // Compares only the start of the message, up to the reason, so the wording after it may
        // change.
        QVERIFY(dialog.lblIgnorePropertiesError->text().startsWith(
            "Not a property path: \"Caption\" (it names no form"));
    }

    void TheThreeModesAreOfferedAndStored() {
        TfrmSettings dialog;
        dialog.FormShow();
        // The position in the box is the number stored as the mode, so reordering the items would
        // change the meaning of saved settings.
        QCOMPARE(dialog.cbTabMode->count(), 3);
        QCOMPARE(dialog.cbTabMode->itemText(0), QString("Rows: top to bottom, left to right"));
        QCOMPARE(dialog.cbTabMode->itemText(1), QString("Columns: left to right, top to bottom"));
        QCOMPARE(dialog.cbTabMode->itemText(2), QString("Layout: blocks as a person reads them"));
        // A new settings file reads the layout.
        QCOMPARE(dialog.cbTabMode->currentIndex(), 2);
        // Starting at 0 moves away from the default 2, so the last round proves that 2 is stored
        // again and not merely left over. The same dialog is accepted and refilled each time.
        for (int mode : {0, 1, 2}) {
            dialog.cbTabMode->setCurrentIndex(mode);
            dialog.btnOkClick();
            QCOMPARE(AppSettings.tabOrder.mode, mode);
            dialog.FormShow();
            QCOMPARE(dialog.cbTabMode->currentIndex(), mode);
        }
    }

    void TheTabOrderPageNamesTheModeInItsInfoLine() {
        TfrmTabOrderCheck page;
        // The 8 is the default tolerance that init restores; only the mode varies between the
        // cases.
        const QString rest = QString(", tolerance 8 px. Change in Settings / TabOrder.");
        const std::pair<int, QString> cases[] = {
            {0, "rows (top to bottom, left to right)"},
            {1, "columns (left to right, top to bottom)"},
            {2, "layout (blocks as a person reads them)"},
        };
        for (const auto& [mode, text] : cases) {
            AppSettings.tabOrder.mode = mode;
            // The line is built from AppSettings at this call, so it has to be repeated after each
            // change of mode.
            page.UpdateInfo();
            QCOMPARE(page.lblInfo->text(), "Expected order: " + text + rest);
        }
    }

    void CancelStoresNothingAndTheNextShowRefills() {
        AppSettings.general.ignoredPaths = {"/a/", "/b.cpp"};
        AppSettings.spelling.minWordLength = 4;
        TfrmSettings dialog;
        // Uses a real show instead of calling FormShow, since the test needs a visible window to
        // close; showing it must fill the controls by itself.
        dialog.show();
        QCOMPARE(dialog.memoIgnoredPaths->toPlainText(), QString("/a/\n/b.cpp"));
        dialog.memoIgnoredPaths->setPlainText("/changed/");
        dialog.spinMinLength->setValue(9);
        dialog.chbSpellEnabled->setChecked(false);
        dialog.pageControl->setCurrentIndex(2);
        // QDialog treats Escape as reject, which hides the window but keeps the object and its
        // edited controls alive.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(AppSettings.general.ignoredPaths, (std::vector<std::string>{"/a/", "/b.cpp"}));
        QCOMPARE(AppSettings.spelling.minWordLength, 4);
        QVERIFY(AppSettings.spelling.enabled);

        // Reopening the same object must discard the edits: the word length goes from the typed 9
        // back to the stored 4.
        dialog.show();
        QCOMPARE(dialog.memoIgnoredPaths->toPlainText(), QString("/a/\n/b.cpp"));
        QCOMPARE(dialog.spinMinLength->value(), 4);
        QVERIFY(dialog.chbSpellEnabled->isChecked());
        // The refill covers the values but not the selected sheet, so the user returns to the page
        // last open.
        QCOMPARE(dialog.pageControl->currentIndex(), 2);
    }
};

// The variable exists only so that its initialiser runs the registration at program start. A
// factory is handed over, not a finished test object.
static const int SettingsDialogTestRegistered =
    RegisterUiTest([] { return std::make_unique<TSettingsDialogTest>(); });

#include "SettingsDialogTest.moc"
