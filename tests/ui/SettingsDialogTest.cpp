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
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

class TSettingsDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTempDir> FDir;

private slots:
    void init() {
        FDir = std::make_unique<TTempDir>();
        AppSettings = TAppSettings(*FDir / "quillmark.cfg");
    }

    void NumberRules_data() {
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("minLength");
        QTest::addColumn<int>("storedTolerance");
        QTest::addColumn<int>("storedMinLength");
        // Stored before: tolerance 8, minimum word length 3.
        QTest::newRow("plain numbers") << "12"
                                       << "5" << 12 << 5;
        QTest::newRow("letters keep the old value") << "abc"
                                                    << "x2" << 8 << 3;
        QTest::newRow("empty keeps the old value") << ""
                                                   << "" << 8 << 3;
        QTest::newRow("negative tolerance stored, length raised") << "-3"
                                                                  << "-5" << -3 << 1;
        QTest::newRow("zero length becomes 1") << "0"
                                               << "0" << 0 << 1;
        QTest::newRow("leading blanks accepted") << "  7"
                                                 << " 4" << 7 << 4;
        QTest::newRow("trailing blanks are not a number") << "7 "
                                                          << "4 " << 8 << 3;
        QTest::newRow("out of 32-bit range") << "2147483648"
                                             << "99999999999" << 8 << 3;
        QTest::newRow("plus sign") << "+6"
                                   << "+-2" << 6 << 3;
    }

    void NumberRules() {
        QFETCH(QString, tolerance);
        QFETCH(QString, minLength);
        QFETCH(int, storedTolerance);
        QFETCH(int, storedMinLength);
        TfrmSettings dialog;
        dialog.FormShow();
        dialog.edTolerance->setText(tolerance);
        dialog.edMinLength->setText(minLength);
        dialog.btnOkClick();
        QCOMPARE(AppSettings.tabOrder.tolerance, storedTolerance);
        QCOMPARE(AppSettings.spelling.minWordLength, storedMinLength);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void TextsAndListsAreTrimmed() {
        TfrmSettings dialog;
        dialog.FormShow();
        dialog.edExtensions->setText("  cpp, dfm \t");
        dialog.edLanguages->setText(" en_US,de_DE ");
        dialog.memoIgnoredPaths->setPlainText(
            "  /src/old/ \n\n   \n/src/a.cpp\n/src/a.cpp\n/src/new");
        dialog.memoIgnore->setPlainText("\tOK\n \nTeh ");
        dialog.cbTabMode->setCurrentIndex(1);
        dialog.cbCamelCase->setCurrentIndex(1);
        dialog.chbTabGaps->setChecked(false);
        dialog.chbSpellVocabulary->setChecked(false);
        dialog.btnOkClick();
        QCOMPARE(AppSettings.general.sourceExtensions, std::string("cpp, dfm"));
        QCOMPARE(AppSettings.spelling.languages, std::string("en_US,de_DE"));
        QCOMPARE(AppSettings.general.ignoredPaths,
                 (std::vector<std::string>{"/src/old/", "/src/a.cpp", "/src/a.cpp", "/src/new"}));
        QCOMPARE(AppSettings.spelling.ignoreWords, (std::vector<std::string>{"OK", "Teh"}));
        QCOMPARE(AppSettings.tabOrder.mode, 1);
        QCOMPARE(AppSettings.spelling.camelCase, 1);
        QVERIFY(!AppSettings.tabOrder.checkGaps);
        QVERIFY(AppSettings.tabOrder.checkDuplicates);
        QVERIFY(!AppSettings.spelling.projectVocabulary);
    }

    void TheThreeModesAreOfferedAndStored() {
        TfrmSettings dialog;
        dialog.FormShow();
        QCOMPARE(dialog.cbTabMode->count(), 3);
        QCOMPARE(dialog.cbTabMode->itemText(0), QString("Rows: top to bottom, left to right"));
        QCOMPARE(dialog.cbTabMode->itemText(1), QString("Columns: left to right, top to bottom"));
        QCOMPARE(dialog.cbTabMode->itemText(2), QString("Layout: blocks as a person reads them"));
        // A new settings file reads the layout.
        QCOMPARE(dialog.cbTabMode->currentIndex(), 2);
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
        const QString rest = QString(", tolerance 8 px. Change in Settings / TabOrder.");
        const std::pair<int, QString> cases[] = {
            {0, "rows (top to bottom, left to right)"},
            {1, "columns (left to right, top to bottom)"},
            {2, "layout (blocks as a person reads them)"},
        };
        for (const auto& [mode, text] : cases) {
            AppSettings.tabOrder.mode = mode;
            page.UpdateInfo();
            QCOMPARE(page.lblInfo->text(), "Expected order: " + text + rest);
        }
    }

    void CancelStoresNothingAndTheNextShowRefills() {
        AppSettings.general.ignoredPaths = {"/a/", "/b.cpp"};
        AppSettings.spelling.minWordLength = 4;
        TfrmSettings dialog;
        dialog.show();
        QCOMPARE(dialog.memoIgnoredPaths->toPlainText(), QString("/a/\n/b.cpp"));
        dialog.memoIgnoredPaths->setPlainText("/changed/");
        dialog.edMinLength->setText("9");
        dialog.chbSpellEnabled->setChecked(false);
        dialog.pageControl->setCurrentIndex(2);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(AppSettings.general.ignoredPaths, (std::vector<std::string>{"/a/", "/b.cpp"}));
        QCOMPARE(AppSettings.spelling.minWordLength, 4);
        QVERIFY(AppSettings.spelling.enabled);

        dialog.show();
        QCOMPARE(dialog.memoIgnoredPaths->toPlainText(), QString("/a/\n/b.cpp"));
        QCOMPARE(dialog.edMinLength->text(), QString("4"));
        QVERIFY(dialog.chbSpellEnabled->isChecked());
        QCOMPARE(dialog.pageControl->currentIndex(), 2);
    }
};

static const int SettingsDialogTestRegistered =
    RegisterUiTest([] { return std::make_unique<TSettingsDialogTest>(); });

#include "SettingsDialogTest.moc"
