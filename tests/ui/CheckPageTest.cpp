#include "TestUtil.h"
#include "core/FileUtil.h"
#include "core/Settings.h"
#include "project/ProjectCheck.h"
#include "ui/FormSpellCheck.h"
#include "ui/FormTabOrderCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

using TUiTestFactory = std::function<std::unique_ptr<QObject>()>;
int RegisterUiTest(TUiTestFactory factory);

namespace {
struct TRow {
    std::string File;
    int Line;
};

QStringList ColumnTexts(const TfrmCheckBase& page, int column) {
    QStringList texts;
    const QAbstractItemModel* model = page.lvFindings->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// "file:line" of every shown row, in display order.
QStringList ShownRows(const TfrmCheckBase& page) {
    QStringList rows;
    for (int row = 0; row < page.ShownCount(); ++row) {
        const TFinding* finding = page.ShownFinding(row);
        rows << QString::fromStdString(finding->FileName) + ":" + QString::number(finding->Line);
    }
    return rows;
}

TFinding& AddFinding(TfrmCheckBase& page, TFindingSeverity severity, const std::string& file,
                     int line, const std::string& context, const std::string& message) {
    return page.Checker().Findings.Add(fcTabOrder, severity, file, line, context, message);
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

    void FilterAndInfoItems_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("showInfo");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"/p/b.dfm:0", "/p/src/a.dfm:3", "/p/src/c.cpp:10"};
        QTest::newRow("no filter") << "" << true << all;
        QTest::newRow("blanks only") << "   " << true << all;
        QTest::newRow("lower case finds upper-case context")
            << "cap" << true << QStringList{"/p/src/a.dfm:3"};
        QTest::newRow("relative path is searched")
            << "src/" << true << QStringList{"/p/src/a.dfm:3", "/p/src/c.cpp:10"};
        QTest::newRow("base folder is not searched") << "/p/" << true << QStringList{};
        QTest::newRow("line is not searched") << "10" << true << QStringList{};
        QTest::newRow("severity is not searched") << "warning" << true << QStringList{};
        QTest::newRow("outer blanks trimmed") << "  binary " << true << QStringList{"/p/b.dfm:0"};
        QTest::newRow("info hidden although it matches") << "binary" << false << QStringList{};
        QTest::newRow("info hidden without filter")
            << "" << false << QStringList{"/p/src/a.dfm:3", "/p/src/c.cpp:10"};
        QTest::newRow("non-ASCII letters are not folded") << "GRÖSSE" << true << QStringList{};
        QTest::newRow("non-ASCII letters match as written")
            << "größe" << true << QStringList{"/p/src/c.cpp:10"};
    }

    void FilterAndInfoItems() {
        QFETCH(QString, filter);
        QFETCH(bool, showInfo);
        QFETCH(QStringList, expected);
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        AddFinding(page, fsWarning, "/p/src/a.dfm", 3, "Form1.CAPTION", "Unknown word");
        AddFinding(page, fsInfo, "/p/b.dfm", 0, "dfm", "Binary DFM skipped");
        AddFinding(page, fsError, "/p/src/c.cpp", 10, "comment", "die größe");
        page.chbShowInfo->setChecked(showInfo);
        page.edFilter->setText(filter);
        page.ApplyFilter();
        QCOMPARE(ShownRows(page), expected);
    }

    void FilterChangesReachTheList() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        AddFinding(page, fsWarning, "/p/a.dfm", 1, "x", "alpha");
        AddFinding(page, fsInfo, "/p/b.dfm", 2, "x", "beta");
        int stateChanges = 0;
        page.OnStateChanged = [&stateChanges](TfrmCheckBase*) { ++stateChanges; };
        page.edFilter->setText("bet");
        QCOMPARE(ShownRows(page), QStringList{"/p/b.dfm:2"});
        page.chbShowInfo->setChecked(false);
        QCOMPARE(page.ShownCount(), 0);
        QCOMPARE(stateChanges, 2);
    }

    void IgnoredPathsAreHidden() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        AddFinding(page, fsWarning, "/p/old/a.dfm", 1, "x", "m");
        AddFinding(page, fsWarning, "/p/b.dfm", 1, "x", "m");
        page.Checker().Findings.Add(fcFile, fsError, "", 0, "dictionary", "no dictionary");
        AppSettings.general.ignoredPaths = {"/P/OLD/"};
        page.ApplyFilter();
        QCOMPARE(ShownRows(page), (QStringList{":0", "/p/b.dfm:1"}));
    }

    void CollectedFindingsLeadAndAreFiltered() {
        TFindingList collected;
        collected.Add(fcFile, fsWarning, "/p/proj.cbproj", 0, "project",
                      "File listed in project not found: Gone.cpp");
        TfrmTabOrderCheck page;
        OpenProject(page, collected);
        QCOMPARE(ShownRows(page), QStringList{"/p/proj.cbproj:0"});
        AddFinding(page, fsWarning, "/p/proj.cbproj", 0, "project", "same keys as the collected");
        page.ApplyFilter();
        QCOMPARE(page.ShownFinding(0)->Message, "File listed in project not found: Gone.cpp");
        page.edFilter->setText("gone");
        QCOMPARE(page.ShownCount(), 1);
    }

    void SortingWithTieBreaks_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("expected");
        const QString a2 = "/p/a.dfm:2", a5 = "/p/a.dfm:5", b5 = "/p/B.dfm:5", z5 = "/p/_z.dfm:5";
        // File ascending at start; letters fold to upper case, so "_" sorts after them.
        QTest::newRow("file ascending at start") << QList<int>{} << QStringList{a2, a5, b5, z5};
        QTest::newRow("file descending") << QList<int>{lcFile} << QStringList{z5, b5, a5, a2};
        QTest::newRow("line ascending, ties by file")
            << QList<int>{lcLine} << QStringList{a2, a5, b5, z5};
        QTest::newRow("line descending negates the tie-breaks too")
            << QList<int>{lcLine, lcLine} << QStringList{z5, b5, a5, a2};
        QTest::newRow("severity ascending, ties by file then line")
            << QList<int>{lcSeverity} << QStringList{a2, a5, b5, z5};
        QTest::newRow("severity descending")
            << QList<int>{lcSeverity, lcSeverity} << QStringList{z5, b5, a5, a2};
        QTest::newRow("another column restarts ascending")
            << QList<int>{lcLine, lcLine, lcContext} << QStringList{a5, z5, a2, b5};
        QTest::newRow("message ascending") << QList<int>{lcMessage} << QStringList{b5, a2, a5, z5};
    }

    void SortingWithTieBreaks() {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, expected);
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        AddFinding(page, fsWarning, "/p/B.dfm", 5, "ctx d", "msg a");
        AddFinding(page, fsError, "/p/_z.dfm", 5, "ctx b", "msg d");
        AddFinding(page, fsWarning, "/p/a.dfm", 5, "ctx a", "msg c");
        AddFinding(page, fsWarning, "/p/a.dfm", 2, "ctx c", "msg b");
        page.ApplyFilter();
        for (int column : clicks)
            page.lvFindingsColumnClick(column);
        QCOMPARE(ShownRows(page), expected);
    }

    void RelativePaths() {
        TfrmTabOrderCheck page;
        const std::string folder = FDir->Path();
        page.SetProject(folder, FNoFiles, FNoCollected);
        AddFinding(page, fsWarning, folder + "/src/x.cpp", 1, "c", "m");
        AddFinding(page, fsWarning, "/elsewhere/y.cpp", 2, "c", "m");
        AddFinding(page, fsWarning, AsciiUpperPath(folder) + "/z.cpp", 3, "c", "m");
        page.ApplyFilter();
        QCOMPARE(ColumnTexts(page, lcFile),
                 (QStringList{"/elsewhere/y.cpp", "src/x.cpp",
                              QString::fromStdString(AsciiUpperPath(folder) + "/z.cpp")}));

        page.SetProject("/work/proj/app.cbproj", FNoFiles, FNoCollected);
        QCOMPARE(page.RelativePath("/work/proj/forms/main.dfm"), std::string("forms/main.dfm"));
        QCOMPARE(page.RelativePath("/work/project2/a.cpp"), std::string("/work/project2/a.cpp"));
    }

    void CsvBytes() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        AddFinding(page, fsWarning, "/p/src/a.dfm", 3, "Form1.Caption", "Unknown word \"Ok\"");
        AddFinding(page, fsInfo, "/p/b.dfm", 0, "dfm", "two\nlines, \"quoted\"");
        AddFinding(page, fsError, "/p/c.cpp", 7, "comment", "filtered out");
        AddFinding(page, fsError, "/outside/d.cpp", 1, "comment", "kept, whole path");
        page.edFilter->setText("w");
        page.lvFindingsColumnClick(lcLine);
        const std::string csvFile = *FDir / "out.csv";
        page.ExportCsv(csvFile);
        QCOMPARE(ReadTestFile(csvFile),
                 std::string("Severity,File,Line,Context,Message\n"
                             "\"Info\",\"b.dfm\",0,\"dfm\",\"two\nlines, \"\"quoted\"\"\"\n"
                             "\"Error\",\"/outside/d.cpp\",1,\"comment\",\"kept, whole path\"\n"
                             "\"Warning\",\"src/a.dfm\",3,\"Form1.Caption\",\"Unknown word "
                             "\"\"Ok\"\"\"\n"));
    }

    void LineZeroInListAndDetails() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        TFinding& finding = AddFinding(page, fsInfo, "/p/b.dfm", 0, "dfm", "Binary DFM skipped");
        finding.Details = "first\nsecond";
        page.ApplyFilter();
        QCOMPARE(ColumnTexts(page, lcLine), QStringList{""});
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
        AddFinding(page, fsWarning, file.toStdString(), 1, "c", "m");
        page.ApplyFilter();
        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        QCOMPARE(ActionTexts(page.miIgnoreFolder), captions);
        QCOMPARE(page.miIgnoreFolder->isEnabled(), !captions.isEmpty());
    }

    void IgnoreActionsStoreSaveAndRefilter() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        AddFinding(page, fsWarning, "/p/src/forms/u.dfm", 1, "c", "m");
        AddFinding(page, fsWarning, "/p/src/v.dfm", 1, "c", "m");
        AddFinding(page, fsWarning, "/p/w.dfm", 1, "c", "m");
        page.ApplyFilter();
        int ignoreEvents = 0;
        page.OnIgnoreListChanged = [&ignoreEvents](TfrmCheckBase* changed) {
            ++ignoreEvents;
            changed->ApplyFilter();
        };

        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        page.miIgnoreFolder->actions().at(1)->trigger();
        QCOMPARE(ShownRows(page), QStringList{"/p/w.dfm:1"});

        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        page.miIgnoreFile->trigger();
        QCOMPARE(page.ShownCount(), 0);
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
        page.Checker().Findings.Add(fcFile, fsError, "", 0, "dictionary", "no dictionary");
        page.ApplyFilter();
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
        for (const char* word : {"Teh", "teh", "TEH", "wrold"}) {
            TFinding& finding =
                page.Checker().Findings.Add(fcSpelling, fsWarning, "/p/a.cpp", 1, "comment",
                                            std::string("Unknown word \"") + word + "\"");
            finding.Word = word;
        }
        page.ApplyFilter();
        page.pmFindingsPopup();
        QCOMPARE(page.miAddWord->text(), QString("Add word to ignore list"));
        QVERIFY(!page.miAddWord->isEnabled());
        QCOMPARE(page.pmFindings->actions().first(), page.miAddWord);

        page.lvFindings->selectRow(1);
        QCOMPARE(page.SelectedFinding()->Word, std::string("teh"));
        page.pmFindingsPopup();
        QCOMPARE(page.miAddWord->text(), QString("Add \"teh\" to ignore list"));
        page.miAddWord->trigger();

        QCOMPARE(page.ShownCount(), 1);
        QCOMPARE(page.ShownFinding(0)->Word, std::string("wrold"));
        QCOMPARE(AppSettings.spelling.ignoreWords, std::vector<std::string>{"teh"});
        TAppSettings saved(AppSettings.FileName);
        saved.Load();
        QCOMPARE(saved.spelling.ignoreWords, std::vector<std::string>{"teh"});
    }

private:
    static std::string AsciiUpperPath(const std::string& path) {
        std::string upper = path;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return upper;
    }
};

static const int CheckPageTestRegistered =
    RegisterUiTest([] { return std::make_unique<TCheckPageTest>(); });

#include "CheckPageTest.moc"
