/*
 * Drives the check pages of the UI through Qt Test: a test opens a page on a project, feeds it
 * findings directly or by a real run, operates its widgets, and compares what the list, word tree,
 * menus, clipboard or files then hold. The anonymous namespace flattens widget contents into
 * string lists so that a whole view can be compared at once. State passes between page and test
 * through the global AppSettings and the project folder, and init() renews both before each test.
 * Findings must be appended after the project is set, and files written before it when their
 * content matters.
 */
#include "FindingFixtures.h"
#include "TestUtil.h"
#include "UiTestSupport.h"
#include "core/FileUtil.h"
#include "core/Settings.h"
#include "ui/CheckWorker.h"
#include "ui/FormSpellCheck.h"
#include "ui/FormTabOrderCheck.h"
#include "ui/WordGroupsModel.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>

namespace fs = std::filesystem;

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

// The text of every row of the word tree, a finding's as "  file:line", open groups with their
// findings.
QStringList TreeRows(const TfrmSpellCheck& page) {
    QStringList rows;
    const QAbstractItemModel* model = page.tvWords->model();
    for (int group = 0; group < model->rowCount(); ++group) {
        const QModelIndex groupIndex = model->index(group, 0);
        rows << groupIndex.data().toString();
        // The findings of a closed group are left out, though the model still has them.
        if (!page.tvWords->isExpanded(groupIndex))
            continue;
        for (int row = 0; row < model->rowCount(groupIndex); ++row)
            rows << "  " + model->index(row, lcFile, groupIndex).data().toString() + ":" +
                        model->index(row, lcLine, groupIndex).data().toString();
    }
    return rows;
}

// Six findings, deliberately out of order: one word in three spellings that differ only in case,
// two words found once, and a form warning without a word. The tests rely on these counts, for
// example "teh (3 findings)" and "0 of 6 shown".
std::vector<TFinding> MisspelledFindings() {
    std::vector<TFinding> findings;
    for (const auto& [file, line, word] :
         std::vector<std::tuple<const char*, int, const char*>>{{"/p/b.cpp", 1, "Teh"},
                                                                {"/p/a.cpp", 5, "wrold"},
                                                                {"/p/a.cpp", 2, "teh"},
                                                                {"/p/c.cpp", 9, "TEH"},
                                                                {"/p/a.cpp", 7, "abc"}})
        findings.push_back(Misspelled(file, line, word));
    // Has no word, so grouping puts it under "Other findings".
    findings.push_back(Warning("/p/Main.dfm", 3));
    return findings;
}

// A form like the example project's: two buttons share TabOrder 1, and the city edit, second on
// screen, comes last.
const char* const AddressForm = "object frmMain: TfrmMain\n"
                                "  object edName: TEdit\n"
                                "    Left = 80\n    Top = 16\n    TabOrder = 0\n  end\n"
                                "  object edCity: TEdit\n"
                                "    Left = 80\n    Top = 48\n    TabOrder = 2\n  end\n"
                                "  object btnSave: TButton\n"
                                "    Left = 80\n    Top = 120\n    TabOrder = 1\n  end\n"
                                "  object btnClose: TButton\n"
                                "    Left = 180\n    Top = 120\n    TabOrder = 1\n  end\n"
                                "end\n";
} // namespace

class TCheckPageTest : public QObject {
    Q_OBJECT

private:
    // Replaced before each test, so files left by one test cannot influence the next.
    std::unique_ptr<TTempDir> FDir;
    const std::vector<std::string> FNoFiles;
    const TFindingList FNoCollected;
    // The files of the project OpenProject opens.
    std::vector<std::string> FFiles;

    // A page whose base folder is /p/ (the folder of a project file that need not exist).
    void OpenProject(TfrmCheckBase& page, const TFindingList& collected) {
        page.SetProject("/p/proj.cbproj", FFiles, collected);
    }

    // A page of a project in the temporary folder that holds the files, empty, for the findings.
    std::string OpenRealProject(TfrmCheckBase& page, const std::vector<std::string>& names) {
        FFiles.clear();
        for (const std::string& name : names) {
            FFiles.push_back(*FDir / name);
            // A file the test wrote beforehand keeps its content; only absent ones are created
            // empty. Tests that need source text therefore write it first and then call this.
            if (!FileExists(FFiles.back()))
                WriteTestFile(FFiles.back(), "");
        }
        page.SetProject(*FDir / "proj.cbproj", FFiles, FNoCollected);
        return FDir->Path() + "/";
    }

private slots:
    // Qt Test calls this before each test function and before each data row. The folder comes
    // first because the settings file is placed in it. Without the fresh TAppSettings, ignored
    // paths and words stored by one test would hide findings in the next.
    void init() {
        FDir = std::make_unique<TTempDir>();
        AppSettings = TAppSettings(*FDir / "quillmark.cfg");
        FFiles.clear();
    }

    void FilterChangesReachTheList() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        // Appended before the callback is set, so that only the two filter changes below are
        // counted.
        page.Model().Append(
            {Warning("/p/a.dfm", 1, "x", "alpha"), Finding(fsInfo, "/p/b.dfm", 2, "x", "beta")});
        int stateChanges = 0;
        page.OnStateChanged = [&stateChanges](TfrmCheckBase*) { ++stateChanges; };
        // "bet" matches the message "beta" and not "alpha". Clearing the info box afterwards also
        // hides that remaining finding, since its severity is fsInfo, and the two steps give two
        // state changes.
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
        // Lower case on purpose: it has to match "Gone.cpp" in the message.
        page.edFilter->setText("gone");
        QCOMPARE(page.Model().ShownCount(), 1);
        page.edFilter->setText("absent");
        QCOMPARE(page.Model().ShownCount(), 0);

        page.edFilter->clear();
        // The filter is cleared first, as ShownFinding(0) below needs a visible row. A count of 1
        // after the run means the collected finding was neither dropped with the old results nor
        // added a second time.
        page.RunCheck();
        QVERIFY(WaitForRun(page.Worker()));
        QCOMPARE(page.Model().FindingCount(), 1);
        QCOMPARE(page.Model().ShownFinding(0)->Message,
                 std::string("File listed in project not found: Gone.cpp"));
    }

    void TheBaseFolderIsTheProjectsFolder() {
        TfrmTabOrderCheck page;
        // Given an existing folder, the page uses the folder itself as base and adds the slash.
        // Given a project file, it takes the folder that holds the file, here one that need not
        // exist.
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
        // The model still holds one finding but shows none. Export looks at the shown rows, so
        // this counts as nothing to export.
        page.edFilter->setText("absent");
        // AnswerMessageBoxes runs the action, answers the boxes it opens and returns their texts
        // as "title: text". A test that expects no box compares with an empty list.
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
        // The details keep the line number even when it is 0, unlike the list, which leaves the
        // cell blank, and the copied text, which drops the parentheses.
        QCOMPARE(page.memoDetails->toPlainText(),
                 QString("/p/b.dfm(0)\nBinary DFM skipped\nfirst\nsecond"));
    }

    // The captions are the folders between the base folder and the file, relative to the base and
    // starting with the innermost. With base /p/, the first row gives three. A file directly in
    // the base or outside it gives none, and the prefix is compared with case, so /P/ counts as
    // outside.
    void IgnoreFolderSubmenu_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("captions");
        // Qt menus read a single ampersand as the mark of a shortcut key, so the folder R&D must
        // be written R&&D to be displayed correctly.
        QTest::newRow("deepest first, ampersands doubled")
            << "/p/src/R&D/forms/u.dfm" << QStringList{"src/R&&D/forms/", "src/R&&D/", "src/"};
        QTest::newRow("file in the base folder") << "/p/u.dfm" << QStringList{};
        QTest::newRow("file outside the base folder") << "/q/src/u.dfm" << QStringList{};
        QTest::newRow("base folder differs in case") << "/P/src/u.dfm" << QStringList{};
    }

    void IgnoreFolderSubmenu() {
        QFETCH(QString, file);
        QFETCH(QStringList, captions);
        FFiles = {file.toStdString()};
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append({Warning(file.toStdString(), 1)});
        page.lvFindings->selectRow(0);
        // The submenu is filled when the popup opens, so this call has to come between selecting
        // the row and reading the actions.
        page.pmFindingsPopup();
        QCOMPARE(ActionTexts(page.miIgnoreFolder), captions);
        QCOMPARE(page.miIgnoreFolder->isEnabled(), !captions.isEmpty());
    }

    void IgnoreActionsStoreSaveAndRefilter() {
        FFiles = {"/p/src/forms/u.dfm", "/p/src/v.dfm", "/p/w.dfm"};
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append(
            {Warning("/p/src/forms/u.dfm", 1), Warning("/p/src/v.dfm", 1), Warning("/p/w.dfm", 1)});
        int ignoreEvents = 0;
        // The handler refilters the page that reports the change. The row checks below depend on
        // this call.
        page.OnIgnoreListChanged = [&ignoreEvents](TfrmCheckBase* changed) {
            ++ignoreEvents;
            changed->ApplyFilter();
        };

        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        // For u.dfm the submenu holds "src/forms/" at 0 and "src/" at 1. Choosing the outer folder
        // also hides v.dfm, which leaves w.dfm alone.
        page.miIgnoreFolder->actions().at(1)->trigger();
        QCOMPARE(ShownRows(page), QStringList{"w.dfm:1"});

        // The list has changed, so the row is selected and the menu prepared again; otherwise the
        // file action would not be set up for w.dfm.
        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        page.miIgnoreFile->trigger();
        QCOMPARE(page.Model().ShownCount(), 0);
        QCOMPARE(ignoreEvents, 2);
        // A folder is stored with its trailing slash and a file without one.
        const std::vector<std::string> expected{"/p/src/", "/p/w.dfm"};
        QCOMPARE(AppSettings.general.ignoredPaths, expected);
        // A second settings object reads the file back, which shows that the change was saved and
        // not just held in memory.
        TAppSettings saved(AppSettings.FileName);
        saved.Load();
        QCOMPARE(saved.general.ignoredPaths, expected);
    }

    void PopupWithoutSelection() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append({Finding(fsError, "", 0, "dictionary", "no dictionary")});
        // With no selection, copying is off too. Once the finding is selected, it can be copied,
        // but having no file name it can be neither opened nor ignored.
        page.pmFindingsPopup();
        QVERIFY(!page.miOpenFile->isEnabled());
        QVERIFY(!page.miCopyRow->isEnabled());
        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        QVERIFY(!page.miOpenFile->isEnabled());
        QVERIFY(!page.miIgnoreFile->isEnabled());
        QVERIFY(page.miCopyRow->isEnabled());
    }

    void CopyPutsEverySelectedFindingOnALineOfItsOwn() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        TFinding dictionary = Finding(fsError, "", 0, "dictionary", "no dictionary");
        dictionary.Category = fcFile;
        // Added in the order b, a, no file, and expected back in display order, where the empty
        // file name sorts first. The three also cover the forms of a copied line: without a
        // location, with file and line, and with a file but no line.
        page.Model().Append({Warning("/p/b.dfm", 0, "Form2", "gap"),
                             Warning("/p/a.dfm", 3, "Form1", "duplicate"), dictionary});
        page.lvFindings->selectAll();
        // Emptied so that text left from earlier cannot pass for the result of the key press.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(page.lvFindings, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("[File] dictionary: no dictionary\n"
                         "/p/a.dfm(3): [TabOrder] Form1: duplicate\n"
                         "/p/b.dfm: [TabOrder] Form2: gap"));

        page.lvFindings->clearSelection();
        page.lvFindings->selectRow(1);
        page.miCopyRow->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("/p/a.dfm(3): [TabOrder] Form1: duplicate"));
    }

    void IgnoreThisFileOnlyForAFileOfTheProject() {
        FFiles = {"/p/a.dfm"};
        TFindingList collected;
        collected.Add(fcFile, fsWarning, "/p/proj.cbproj", 0, "project",
                      "File listed in project not found: Gone.cpp");
        TfrmTabOrderCheck page;
        OpenProject(page, collected);
        page.Model().Append({Warning("/p/a.dfm", 1)});
        // Sorted by file, /p/a.dfm is row 0 and the project file is row 1. The project file is not
        // in FFiles, so it can be opened but not ignored.
        page.lvFindings->selectRow(1);
        QCOMPARE(page.SelectedFinding()->FileName, std::string("/p/proj.cbproj"));
        page.pmFindingsPopup();
        QVERIFY(!page.miIgnoreFile->isEnabled());
        QVERIFY(page.miOpenFile->isEnabled());
        // Calls the handler directly, past the disabled menu entry. The handler must refuse by
        // itself, because it can be reached without the popup having set the entry's state.
        page.miIgnoreFileClick();
        QVERIFY(AppSettings.general.ignoredPaths.empty());

        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        QVERIFY(page.miIgnoreFile->isEnabled());
    }

    void OpenFileSaysWhenNothingOpensIt() {
        TfrmTabOrderCheck page;
        const std::string base = OpenRealProject(page, {"a b.cpp"});
        page.Model().Append({Warning(base + "a b.cpp", 4)});
        page.lvFindings->selectRow(0);
        // The offscreen platform has no desktop opener.
        QStringList messages = AnswerMessageBoxes([&] { page.miOpenFileClick(); });
        QCOMPARE(messages,
                 QStringList{QString::fromStdString(
                     "Open file: No program is set up to open this file:\n" + base + "a b.cpp")});

        // With an editor command set, the page starts that program instead of the desktop's
        // opener. The message then has to name the program that failed as well as the file.
        AppSettings.general.editorCommand = "/nonexistent/editor -l %l %f";
        messages = AnswerMessageBoxes([&] { page.miOpenFileClick(); });
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("\"/nonexistent/editor\"") &&
                     messages.first().endsWith(QString::fromStdString(base + "a b.cpp")),
                 qPrintable(messages.first()));
    }

    void EnterOpensTheFindingWithTheEditorCommandWithoutAShell() {
        TfrmTabOrderCheck page;
        // A name a shell would split, expand and run.
        const std::string name = "it's $(touch pwned) a;b.cpp";
        const std::string base = OpenRealProject(page, {name});
        const std::string out = base + "arguments.txt";
        AppSettings.general.editorCommand =
            "/bin/sh -c 'printf \"%s|\" \"$@\" > \"$0\"' " + out + " %f +%l";
        page.Model().Append({Warning(base + name, 12)});
        page.lvFindings->selectRow(0);
        QTest::keyClick(page.lvFindings, Qt::Key_Return);
        // The command runs in a process of its own, so the test polls until the output is there.
        // The file may not exist at first, which counts as empty.
        QTRY_COMPARE(QString::fromStdString(FileExists(out) ? ReadTestFile(out) : ""),
                     QString::fromStdString(base + name + "|+12|"));
        QVERIFY(!FileExists(base + "pwned"));
    }

    void ExportNamesTheChosenFile() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        // The suggestion sits beside the project file and is made of its base name and the page's
        // own suffix.
        QCOMPARE(page.SuggestedExportName(), std::string("/p/proj-TabOrder.csv"));
        page.Model().Append({Warning("/p/a.dfm", 1)});
        // The folder "missing" does not exist, so the export fails and the message must name the
        // full path that was chosen.
        const std::string chosen = *FDir / "missing/findings.csv";
        const QStringList messages = AnswerMessageBoxes([&] { page.ExportTo(chosen); });
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QString::fromStdString("\"" + chosen + "\":")),
                 qPrintable(messages.first()));

        TfrmSpellCheck folderPage;
        // For a project opened as a folder, the folder's name serves as the file name and the
        // export goes into that folder.
        folderPage.SetProject(*FDir / "Address Book/", FNoFiles, FNoCollected);
        QCOMPARE(folderPage.SuggestedExportName(),
                 *FDir / "Address Book/Address Book-Spelling.csv");
    }

    // The save dialog asks before it replaces a file: No keeps the file and the dialog open,
    // Yes exports over it.
    void ExportAsksBeforeReplacingAFile() {
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append({Warning("/p/a.dfm", 1)});
        const std::string existing = *FDir / "old.csv";
        // The file is rewritten for each answer, so the second pass does not start from the result
        // of the first.
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            WriteTestFile(existing, "keep me");
            int accepts = 0;
            QTimer chooser;
            // The export blocks in the dialog's own event loop, so the dialog has to be operated
            // from a timer. Ticks that do not find the file dialog as the active modal widget do
            // nothing.
            QObject::connect(&chooser, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                // The first tick with the dialog open picks the existing file and accepts. If the
                // answer was No, the dialog stays open and a later tick cancels it, making accepts
                // 2. Without that cancel the test would hang in the dialog.
                if (accepts++ == 0) {
                    dialog->selectFile(QString::fromStdString(existing));
                    // accept() is protected in QFileDialog but public in QDialog. The call through
                    // the base class still reaches the overriding version, which asks about
                    // replacing.
                    static_cast<QDialog*>(dialog)->accept();
                } else {
                    dialog->reject();
                }
            });
            chooser.start(5);
            const QStringList messages = AnswerMessageBoxes([&] { page.btnExportClick(); }, answer);
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().contains("old.csv already exists"),
                     qPrintable(messages.first()));
            const std::string content = ReadTestFile(existing);
            if (answer == QMessageBox::No) {
                QCOMPARE(content, std::string("keep me"));
                QCOMPARE(accepts, 2);
            } else {
                QVERIFY2(content.find("a.dfm") != std::string::npos, content.c_str());
            }
        }
    }

    void AnEmptyListSaysWhy() {
        TfrmTabOrderCheck page;
        auto says = [&page] {
            // The page itself is never shown here, so isVisible() would be false throughout.
            // isVisibleTo() tells whether the label would appear if the page did.
            return page.lblEmpty->isVisibleTo(&page) ? page.lblEmpty->text() : QString();
        };
        QCOMPARE(says(), QString("Open a project or folder first."));
        // FFiles is still empty at this point, so the project has nothing to check. The steps that
        // follow take the page through its later states: files but no run, a run without findings,
        // findings all filtered out, and findings shown.
        OpenProject(page, FNoCollected);
        QCOMPARE(says(), QString("No sources or forms found in /p/proj.cbproj"));
        OpenRealProject(page, {"a.cpp"});
        QCOMPARE(says(), QString("Press F5 to run the check"));
        page.RunCheck();
        QVERIFY(WaitForRun(page.Worker()));
        QCOMPARE(says(), QString("No findings in 1 file"));
        page.Model().Append({Warning("/p/a.dfm", 1), Warning("/p/b.dfm", 1)});
        page.edFilter->setText("absent");
        QCOMPARE(says(), QString("0 of 2 shown"));
        page.edFilter->clear();
        QCOMPARE(says(), QString());

        // Changed before the project is opened again, and the page must then give this reason in
        // place of the hint to press F5. Running the disabled check opens no box and starts no
        // worker; the reason goes to the info line.
        AppSettings.tabOrder.enabled = false;
        OpenRealProject(page, {"a.cpp"});
        QCOMPARE(says(), QString("This check is disabled in Settings."));
        const QStringList messages = AnswerMessageBoxes([&] { page.RunCheck(); });
        QCOMPARE(messages, QStringList{});
        QCOMPARE(page.lblInfo->text(), QString("This check is disabled in Settings."));
        QVERIFY(!page.Running());
    }

    void HidingOverAThousandFindingsAsksFirst_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ignored");
        // Exactly 1000 is still done without a question; 1001 is the first count that asks. In
        // this row the No answer goes unused because no box appears.
        QTest::newRow("a thousand") << 1000 << false << false << true;
        QTest::newRow("one more, declined") << 1001 << false << true << false;
        QTest::newRow("one more, confirmed") << 1001 << true << true << true;
    }

    void HidingOverAThousandFindingsAsksFirst() {
        QFETCH(int, count);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, ignored);
        FFiles = {"/p/a.dfm", "/p/b.dfm"};
        TfrmTabOrderCheck page;
        OpenProject(page, FNoCollected);
        // One finding in another file makes the list one longer than count. With count 1000 the
        // list holds 1001 and still nothing is asked, so the limit applies to what would be hidden
        // and not to the whole list.
        std::vector<TFinding> findings{Warning("/p/b.dfm", 1)};
        for (int line = 1; line <= count; ++line)
            findings.push_back(Warning("/p/a.dfm", line));
        page.Model().Append(std::move(findings));
        int undoPoints = 0;
        // Fires before the ignore list is changed, and only when the change will go ahead: a
        // declined question must not leave an undo point behind.
        page.OnIgnoreListChanging = [&undoPoints](TfrmCheckBase*) { ++undoPoints; };
        // Row 0 belongs to a.dfm, since the page sorts by file at first.
        page.lvFindings->selectRow(0);
        const QStringList messages = AnswerMessageBoxes([&] { page.miIgnoreFileClick(); },
                                                        yes ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(messages.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(messages.first(),
                     QString("Ignore: This hides %1 findings. Ignore them?").arg(count));
        QCOMPARE(AppSettings.general.ignoredPaths.size(), size_t{ignored ? 1u : 0u});
        QCOMPARE(undoPoints, ignored ? 1 : 0);
    }

    void TheListLayoutIsRememberedPerPage() {
        {
            TfrmTabOrderCheck page;
            // Both pages get the same size and are really shown, because column widths and
            // splitter sizes depend on the layout of an exposed window.
            page.resize(800, 480);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            page.lvFindings->horizontalHeader()->resizeSection(lcFile, 400);
            // Two clicks: the first sorts by line upwards, the second downwards, so the direction
            // is stored as well as the column.
            page.lvFindingsColumnClick(lcLine);
            page.lvFindingsColumnClick(lcLine);
            page.chbShowInfo->setChecked(false);
            page.splitter->setSizes({300, 120});
            page.StoreLayout();
        }
        TfrmTabOrderCheck page;
        page.resize(800, 480);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.lvFindings->horizontalHeader()->sectionSize(lcFile), 400);
        QCOMPARE(page.Model().SortColumn(), lcLine);
        QVERIFY(page.Model().SortDescending());
        QCOMPARE(page.lvFindings->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QVERIFY(!page.chbShowInfo->isChecked());
        QCOMPARE(page.splitter->sizes().value(1), 120);

        // Likely misspellings, the warnings, come first on a new spelling page.
        TfrmSpellCheck other;
        // The spelling page keeps its own defaults even though the other page has just stored a
        // different sort column and a cleared info box.
        QCOMPARE(other.Model().SortColumn(), lcSeverity);
        QVERIFY(other.chbShowInfo->isChecked());
    }

    void DetailsShowTheSourceLineWithTheWordMarked() {
        TfrmSpellCheck page;
        // Written before OpenRealProject, which would otherwise create the file empty. The Windows
        // line ends check that no carriage return reaches the details.
        WriteTestFile(*FDir / "a.cpp", "// first\r\n// Thsi is thsi\r\n");
        const std::string base = OpenRealProject(page, {"a.cpp"});
        page.Model().Append({Misspelled(base + "a.cpp", 2, "thsi")});
        page.lvFindings->selectRow(0);
        QCOMPARE(page.memoDetails->document()->lastBlock().text(), QString("2: // Thsi is thsi"));
        QStringList marked;
        for (const QTextEdit::ExtraSelection& selection : page.memoDetails->extraSelections())
            marked << selection.cursor.selectedText();
        // The finding names "thsi", yet both occurrences on the line are marked: the search
        // ignores case, and the marked text keeps the spelling of the source.
        QCOMPARE(marked, (QStringList{"Thsi", "thsi"}));
    }

    // Suggestions are looked up off the GUI thread and join the details when they come.
    void SuggestionsJoinTheDetailsOfTheSelectedWord() {
        TfrmSpellCheck page;
        WriteTestFile(*FDir / "a.cpp", "// We recieve the data.\n");
        OpenRealProject(page, {"a.cpp"});
        page.edFilter->setText("recieve");
        // The dictionaries are found in dict/ under the current folder: the build's.
        const QString folder = QDir::currentPath();
        QDir::setCurrent(QFileInfo(QM_EXECUTABLE).path());
        page.RunCheck();
        // Restored as soon as RunCheck returns, while the run may still be going. The test thus
        // relies on dict/ having been located by then.
        QDir::setCurrent(folder);
        QVERIFY(WaitForRun(page.Worker()));
        QCOMPARE(page.Model().ShownCount(), 1);
        page.lvFindings->selectRow(0);
        // Polled, because selecting the row only starts the lookup and the details first appear
        // without suggestions.
        QTRY_VERIFY2(page.memoDetails->toPlainText().contains("\nSuggestions: receive"),
                     qPrintable(page.memoDetails->toPlainText()));
    }

    void TheSuggestedTabOrderHasNoDuplicates() {
        TfrmTabOrderCheck page;
        WriteTestFile(*FDir / "Main.dfm", AddressForm);
        OpenRealProject(page, {"Main.dfm"});
        // Leaves only the finding about the order on screen. The form also has two buttons with
        // the same TabOrder, which the check may report separately.
        page.edFilter->setText("visual order");
        page.RunCheck();
        QVERIFY(WaitForRun(page.Worker()));
        QCOMPARE(page.Model().ShownCount(), 1);
        page.lvFindings->selectRow(0);
        const QString details = page.memoDetails->toPlainText();
        // Controls are numbered by their position, top to bottom and then left to right. edCity at
        // Top 48 precedes both buttons at Top 120, so it gets 1; btnSave at Left 80 gets 2 and
        // btnClose at Left 180 gets 3. Numbering afresh is what removes the shared 1.
        QVERIFY2(details.contains("Suggested order:\n"
                                  "  0  edName (TabOrder 0, unchanged)\n"
                                  "  1  edCity (TabOrder 2 -> 1)\n"
                                  "  2  btnSave (TabOrder 1 -> 2)\n"
                                  "  3  btnClose (TabOrder 1 -> 3)\n"),
                 qPrintable(details));
        // The finding names edCity's object line; the details show its TabOrder.
        QVERIFY2(details.endsWith("\n10:     TabOrder = 2"), qPrintable(details));
    }

    void AddToProjectWordListWritesTheProjectFileOnly() {
        // The keys around "spelling" belong to no setting used here and are not in alphabetical
        // order. They let the test check below that a rewrite keeps unknown keys and the order of
        // all of them.
        WriteTestFile(*FDir / ".quillmark.json",
                      "{\"zeta\": 1, \"spelling\": {\"words\": [\"ptrlen\"]}, \"alpha\": 2}");
        TfrmSpellCheck page;
        const std::string base = OpenRealProject(page, {"a.cpp"});
        QCOMPARE(page.lblInfo->text(),
                 QString::fromStdString(
                     "Dictionaries: en_US,en_GB (+ dict/technical.txt, ignore list and "
                     "project word list). Project settings: " +
                     base + ".quillmark.json"));
        page.Model().Append({Misspelled(base + "a.cpp", 1, "strbuf"),
                             Misspelled(base + "a.cpp", 2, "Ptrlen"),
                             Misspelled(base + "a.cpp", 3, "wrold")});
        page.ApplyFilter();
        // The project's words are known: a finding made before they were is hidden too.
        QCOMPARE(ShownRows(page), (QStringList{"a.cpp:1", "a.cpp:3"}));
        page.pmFindingsPopup();
        QCOMPARE(page.miAddProjectWord->text(), QString("Add word to project word list"));
        QVERIFY(!page.miAddProjectWord->isEnabled());
        QCOMPARE(page.pmFindings->actions().indexOf(page.miAddProjectWord), 1);

        page.lvFindings->selectRow(0);
        page.pmFindingsPopup();
        QCOMPARE(page.miAddProjectWord->text(), QString("Add \"strbuf\" to project word list"));
        page.miAddProjectWord->trigger();
        QCOMPARE(ShownRows(page), QStringList{"a.cpp:3"});
        // The new word goes after the existing one and the file is laid out afresh with an indent
        // of two spaces. The comparison is exact, including the final line break.
        QCOMPARE(ReadTestFile(base + ".quillmark.json"), std::string(R"({
  "zeta": 1,
  "spelling": {
    "words": [
      "ptrlen",
      "strbuf"
    ]
  },
  "alpha": 2
}
)"));
        // The word belongs to the project alone: the user's ignore list stays empty, and the
        // settings file is not even created.
        QVERIFY(AppSettings.spelling.ignoreWords.empty());
        QVERIFY(!FileExists(AppSettings.FileName));

        // Without a project file, one is made in the project's folder.
        fs::remove(base + ".quillmark.json");
        // A new page on the same folder reads the project settings again, now finding none. Adding
        // a word must both create the file and set SettingsFile and Words in the page's project.
        TfrmSpellCheck fresh;
        OpenRealProject(fresh, {"a.cpp"});
        fresh.Model().Append({Misspelled(base + "a.cpp", 3, "wrold")});
        fresh.lvFindings->selectRow(0);
        fresh.miAddProjectWord->trigger();
        QCOMPARE(fresh.Model().ShownCount(), 0);
        QCOMPARE(fresh.Project().Words, std::vector<std::string>{"wrold"});
        QCOMPARE(fresh.Project().SettingsFile, base + ".quillmark.json");
    }

    void AProjectFileThatCannotBeReadIsAFindingAndNothingIsWritten() {
        // The comma after "a" makes this invalid JSON.
        const std::string broken = "{\"spelling\": {\"words\": [\"a\",]}}";
        WriteTestFile(*FDir / ".quillmark.json", broken);
        TfrmSpellCheck page;
        const std::string base = OpenRealProject(page, {"a.cpp"});
        // Opening the project is enough to report the file; no check has been run.
        QCOMPARE(page.Model().FindingCount(), 1);
        QCOMPARE(page.Model().ShownFinding(0)->Rule, TRule::ProjectSettingsNotRead);
        QCOMPARE(page.Model().ShownFinding(0)->FileName, base + ".quillmark.json");
        page.Model().Append({Misspelled(base + "a.cpp", 3, "wrold")});
        // Row 0 is the finding about the settings file, row 1 the misspelling.
        page.lvFindings->selectRow(1);
        const QStringList messages = AnswerMessageBoxes([&] { page.miAddProjectWord->trigger(); });
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("Project word list: Cannot add"),
                 qPrintable(messages.first()));
        // Writing would have replaced the user's broken but repairable text, so the file must stay
        // byte for byte as it was. The word was not added, and its finding remains visible.
        QCOMPARE(ReadTestFile(base + ".quillmark.json"), broken);
        QCOMPARE(page.Model().ShownCount(), 2);
    }

    void GroupByWordShowsOneRowPerWordInTheListsOrder() {
        TfrmSpellCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append(MisspelledFindings());
        page.chbGroupByWord->setChecked(true);
        QVERIFY(!page.tvWords->isHidden());
        QVERIFY(page.lvFindings->isHidden());
        // A word is shown as the list shows it first.
        QCOMPARE(TreeRows(page), (QStringList{"teh (3 findings)", "abc (1 finding)",
                                              "wrold (1 finding)", "Other findings (1 finding)"}));
        page.tvWords->expand(page.Groups().index(0, 0));
        QCOMPARE(TreeRows(page).mid(0, 4),
                 (QStringList{"teh (3 findings)", "  a.cpp:2", "  b.cpp:1", "  c.cpp:9"}));

        // Sorting orders the findings of each group; the open group stays open.
        page.tvWords->header()->sectionClicked(lcLine);
        page.tvWords->header()->sectionClicked(lcLine);
        QCOMPARE(page.Model().SortColumn(), lcLine);
        QCOMPARE(page.tvWords->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(TreeRows(page).mid(0, 4),
                 (QStringList{"TEH (3 findings)", "  c.cpp:9", "  a.cpp:2", "  b.cpp:1"}));

        // The filter decides which findings are grouped.
        page.edFilter->setText("a.cpp");
        // Each word now has one finding, so the groups are purely alphabetical, although by
        // descending line "wrold" would come before "teh". The form's warning is filtered out, and
        // "Other findings" goes with it.
        QCOMPARE(TreeRows(page), (QStringList{"abc (1 finding)", "teh (1 finding)", "  a.cpp:2",
                                              "wrold (1 finding)"}));
        page.edFilter->setText("nothing like it");
        QVERIFY(page.tvWords->isHidden());
        QCOMPARE(page.EmptyListText(), std::string("0 of 6 shown"));
        page.edFilter->clear();

        page.chbGroupByWord->setChecked(false);
        QVERIFY(page.tvWords->isHidden());
        // Leaving the grouped view empties the groups but does not touch the findings, all six of
        // which are shown again with the filter cleared.
        QCOMPARE(page.Groups().GroupCount(), 0);
        QCOMPARE(page.Model().ShownCount(), 6);
    }

    void AddWordActsOnEveryFindingOfASelectedGroup() {
        TfrmSpellCheck page;
        OpenProject(page, FNoCollected);
        page.Model().Append(MisspelledFindings());
        page.chbGroupByWord->setChecked(true);
        const QModelIndex teh = page.Groups().index(0, 0);
        page.tvWords->expand(teh);
        // A group and one of its own findings, and a finding of another group.
        QItemSelectionModel* selection = page.tvWords->selectionModel();
        // The Rows flag extends the selection over all columns, as a click in the tree would.
        selection->select(teh, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->select(page.Groups().index(1, 0, teh),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QModelIndex wrold = page.Groups().index(2, 0);
        page.tvWords->expand(wrold);
        selection->select(page.Groups().index(0, 0, wrold),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The group stands for its three findings, and the one also selected by itself is not
        // counted twice; with the finding for "wrold" that makes 4. The three spellings likewise
        // yield one word.
        QCOMPARE(page.SelectedFindings().size(), size_t{4});
        QCOMPARE(page.SelectedWords(), (std::vector<std::string>{"teh", "wrold"}));
        page.pmFindingsPopup();
        QCOMPARE(page.miAddWord->text(), QString("Add 2 words to ignore list"));
        page.miAddWord->trigger();
        QCOMPARE(AppSettings.spelling.ignoreWords, (std::vector<std::string>{"teh", "wrold"}));
        // Both words disappear completely, including the spellings "Teh" and "TEH", which were not
        // stored.
        QCOMPARE(TreeRows(page), (QStringList{"abc (1 finding)", "Other findings (1 finding)"}));

        // Enter and the arrow keys work in the tree as in the list.
        page.GoToFinding(1);
        QCOMPARE(page.SelectedFinding()->Word, std::string("abc"));
        page.GoToFinding(1);
        QCOMPARE(page.SelectedFinding()->FileName, std::string("/p/Main.dfm"));
    }

    void AddWordHidesEveryCaseVariant() {
        TfrmSpellCheck page;
        OpenProject(page, FNoCollected);
        std::vector<TFinding> findings;
        for (const char* word : {"Teh", "teh", "TEH", "wrold"}) {
            // All four share severity, file and line, so the sort columns cannot tell them apart.
            // That is why the test confirms which word row 1 holds before it acts on that row.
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

        // One stored entry, in the spelling that was selected, hides three findings. It is then
        // read back from the settings file to show that it was saved.
        QCOMPARE(page.Model().ShownCount(), 1);
        QCOMPARE(page.Model().ShownFinding(0)->Word, std::string("wrold"));
        QCOMPARE(AppSettings.spelling.ignoreWords, std::vector<std::string>{"teh"});
        TAppSettings saved(AppSettings.FileName);
        saved.Load();
        QCOMPARE(saved.spelling.ignoreWords, std::vector<std::string>{"teh"});
    }
};

// Initialising this static registers the test at program start. What is registered is a factory,
// so the test object is built only when the factory is called and not during static
// initialisation.
static const int CheckPageTestRegistered =
    RegisterUiTest([] { return std::make_unique<TCheckPageTest>(); });

#include "CheckPageTest.moc"
