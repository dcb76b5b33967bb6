#include "FindingFixtures.h"
#include "TestUtil.h"
#include "UiTestSupport.h"
#include "core/FileUtil.h"
#include "core/Settings.h"
#include "ui/CheckWorker.h"
#include "ui/FormSpellCheck.h"
#include "ui/FormTabOrderCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// "file:line" of every row of the page's list, in display order.
QStringList ShownRows(const TfrmCheckBase& page) {
    QStringList rows;
    const QAbstractItemModel* model = page.lvFindings->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, lcFile).data().toString() + ":" +
                    model->index(row, lcLine).data().toString();
    return rows;
}

QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}
} // namespace

class TCheckPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTempDir> FDir;
    const std::vector<std::string> FNoFiles;
    const TFindingList FNoCollected;

    // A page whose base folder is /p/ (the folder of a project file that need not exist).
    void OpenProject(TfrmCheckBase& page, const TFindingList& collected) {
        page.SetProject("/p/proj.cbproj", FNoFiles, collected);
    }

private slots:
    void init() {
        FDir = std::make_unique<TTempDir>();
        AppSettings = TAppSettings(*FDir / "quillmark.cfg");
    }

    void FilterChangesReachTheList() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append(
            {Warning("/p/a.dfm", 1, "x", "alpha"), Finding(fsInfo, "/p/b.dfm", 2, "x", "beta")});
        int stateChanges = 0;
        page.OnStateChanged = [&stateChanges](TfrmCheckBase*) { ++stateChanges; };
        page.edFilter->setText("bet");
        QCOMPARE(ShownRows(page), QStringList{"b.dfm:2"});
        page.chbShowInfo->setChecked(false);
        QCOMPARE(page.Model().ShownCount(), 0);
        QCOMPARE(stateChanges, 2);
    }

    void CollectedFindingsAreFilteredAndOutliveARun() {
        TFindingList collected;
        collected.Add(fcFile, fsWarning, "/p/proj.cbproj", 0, "project",
                      "File listed in project not found: Gone.cpp");
        TfrmTabOrderCheck page;
        OpenProject(page, collected);
        QCOMPARE(ShownRows(page), QStringList{"proj.cbproj:"});
        page.edFilter->setText("gone");
        QCOMPARE(page.Model().ShownCount(), 1);
        page.edFilter->setText("absent");
        QCOMPARE(page.Model().ShownCount(), 0);

        page.edFilter->clear();
        page.RunCheck();
        QVERIFY(WaitForRun(page.Worker()));
        QCOMPARE(page.Model().FindingCount(), 1);
        QCOMPARE(page.Model().ShownFinding(0)->Message,
                 std::string("File listed in project not found: Gone.cpp"));
    }

    void TheBaseFolderIsTheProjectsFolder() {
        TfrmTabOrderCheck page;
        page.SetProject(FDir->Path(), FNoFiles, FNoCollected);
        QCOMPARE(page.Model().BaseFolder(), FDir->Path() + "/");
        page.SetProject("/work/proj/app.cbproj", FNoFiles, FNoCollected);
        QCOMPARE(page.Model().BaseFolder(), std::string("/work/proj/"));
    }

    void HeaderClickSortsAndShowsTheDirection() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append({Warning("/p/a.dfm", 3), Warning("/p/b.dfm", 1)});
        const QHeaderView* header = page.lvFindings->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), int(lcFile));
        page.lvFindingsColumnClick(lcLine);
        QCOMPARE(ShownRows(page), (QStringList{"b.dfm:1", "a.dfm:3"}));
        page.lvFindingsColumnClick(lcLine);
        QCOMPARE(ShownRows(page), (QStringList{"a.dfm:3", "b.dfm:1"}));
        QCOMPARE(header->sortIndicatorSection(), int(lcLine));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void ExportWithNothingShownSaysSo() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append({Warning("/p/a.dfm", 1)});
        page.edFilter->setText("absent");
        const QStringList messages = AnswerMessageBoxes([&] { page.btnExportClick(); });
        QCOMPARE(messages, QStringList{"Export: Nothing to export."});
    }

    void DetailsOfTheSelectedFinding() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        TFinding finding = Finding(fsInfo, "/p/b.dfm", 0, "dfm", "Binary DFM skipped");
        finding.Details = "first\nsecond";
        page.Model().Append({finding});
        page.lvFindings->selectRow(0);
        QCOMPARE(page.memoDetails->toPlainText(),
                 QString("/p/b.dfm(0)\nBinary DFM skipped\nfirst\nsecond"));
    }

    void IgnoreFolderSubmenu_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("deepest first, ampersands doubled")
            << "/p/src/R&D/forms/u.dfm" << QStringList{"src/R&&D/forms/", "src/R&&D/", "src/"};
        QTest::newRow("file in the base folder") << "/p/u.dfm" << QStringList{};
        QTest::newRow("file outside the base folder") << "/q/src/u.dfm" << QStringList{};
        QTest::newRow("base folder differs in case") << "/P/src/u.dfm" << QStringList{};
    }

    void IgnoreFolderSubmenu() {
        QFETCH(QString, file);
        QFETCH(QStringList, captions);
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append({Warning(file.toStdString(), 1)});
        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        QCOMPARE(ActionTexts(page.miIgnoreFolder), captions);
        QCOMPARE(page.miIgnoreFolder->isEnabled(), !captions.isEmpty());
    }

    void IgnoreActionsStoreSaveAndRefilter() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append(
            {Warning("/p/src/forms/u.dfm", 1), Warning("/p/src/v.dfm", 1), Warning("/p/w.dfm", 1)});
        int ignoreEvents = 0;
        page.OnIgnoreListChanged = [&ignoreEvents](TfrmCheckBase* changed) {
            ++ignoreEvents;
            changed->ApplyFilter();
        };

        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        page.miIgnoreFolder->actions().at(1)->trigger();
        QCOMPARE(ShownRows(page), QStringList{"w.dfm:1"});

        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        page.miIgnoreFile->trigger();
        QCOMPARE(page.Model().ShownCount(), 0);
        QCOMPARE(ignoreEvents, 2);
        const std::vector<std::string> expected{"/p/src/", "/p/w.dfm"};
        QCOMPARE(AppSettings.general.ignoredPaths, expected);
        TAppSettings saved(AppSettings.FileName);
        saved.Load();
        QCOMPARE(saved.general.ignoredPaths, expected);
    }

    void PopupWithoutSelection() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append({Finding(fsError, "", 0, "dictionary", "no dictionary")});
        page.pmFindingsPopup();
        QVERIFY(!page.miOpenFile->isEnabled());
        QVERIFY(!page.miCopyRow->isEnabled());
        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        QVERIFY(!page.miOpenFile->isEnabled());
        QVERIFY(!page.miIgnoreFile->isEnabled());
        QVERIFY(page.miCopyRow->isEnabled());
    }

    void AddWordHidesEveryCaseVariant() {
        TfrmSpellCheck page;
        OpenProject(page, FNoCollected);
        std::vector<TFinding> findings;
        for (const char* word : {"Teh", "teh", "TEH", "wrold"}) {
            findings.push_back(Finding(fsWarning, "/p/a.cpp", 1, "comment",
                                       std::string("Unknown word \"") + word + "\""));
            findings.back().Word = word;
        }
        page.Model().Append(std::move(findings));
        page.pmFindingsPopup();
        QCOMPARE(page.miAddWord->text(), QString("Add word to ignore list"));
        QVERIFY(!page.miAddWord->isEnabled());
        QCOMPARE(page.pmFindings->actions().first(), page.miAddWord);

        page.lvFindings->selectRow(1);
        QCOMPARE(page.SelectedFinding()->Word, std::string("teh"));
        page.pmFindingsPopup();
        QCOMPARE(page.miAddWord->text(), QString("Add \"teh\" to ignore list"));
        page.miAddWord->trigger();

        QCOMPARE(page.Model().ShownCount(), 1);
        QCOMPARE(page.Model().ShownFinding(0)->Word, std::string("wrold"));
        QCOMPARE(AppSettings.spelling.ignoreWords, std::vector<std::string>{"teh"});
        TAppSettings saved(AppSettings.FileName);
        saved.Load();
        QCOMPARE(saved.spelling.ignoreWords, std::vector<std::string>{"teh"});
    }
};

static const int CheckPageTestRegistered =
    RegisterUiTest([] { return std::make_unique<TCheckPageTest>(); });

#include "CheckPageTest.moc"
