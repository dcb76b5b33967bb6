/*
 * Drives the main window inside the test process: opening projects, running checks, closing, undo
 * and the keyboard. Each test first prepares the global AppSettings and files in a temporary
 * folder, then creates a TfrmMain, which works from both. Checks finish through the event loop, so
 * a test that needs results calls WaitForRun before it looks at a page, and one that wants to act
 * during a run does so before that call. Code that may open a message box runs inside
 * AnswerMessageBoxes, which answers the box and returns its title and text.
 */
#include "FindingFixtures.h"
#include "TestUtil.h"
#include "UiTestSupport.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "ui/CheckWorker.h"
#include "ui/FormKeysCheck.h"
#include "ui/FormLog.h"
#include "ui/FormSpellCheck.h"
#include "ui/FormTabOrderCheck.h"
#include "ui/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// Separators are actions too and appear as empty texts.
QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Compares the raw text, in which an ampersand of a menu entry is doubled. Gives nullptr if
// nothing matches; the tests trigger the result directly, so they must ask for entries that exist.
QAction* ActionByText(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Both buttons have TabOrder 0 under the same parent, which gives exactly one TabOrder finding for
// each file with this form.
const char* const DuplicateTabOrderForm = "object Form1: TForm1\n"
                                          "  object Button1: TButton\n"
                                          "    Left = 8\n"
                                          "    Top = 8\n"
                                          "    TabOrder = 0\n"
                                          "  end\n"
                                          "  object Button2: TButton\n"
                                          "    Left = 100\n"
                                          "    Top = 8\n"
                                          "    TabOrder = 0\n"
                                          "  end\n"
                                          "end\n";
} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

private:
    // Holds the settings file and the projects of the current test. A new folder for each test
    // keeps saved settings and ignored paths from reaching the next one.
    std::unique_ptr<TTempDir> FDir;

    // A folder project of three forms, each with a duplicate TabOrder.
    std::string MakeProject() {
        // The folder itself is the project, as it holds no project file. The names sort as a, b,
        // c, which the tests rely on when they select rows by number.
        const std::string project = *FDir / "project";
        for (const char* name : {"a.dfm", "b.dfm", "c.dfm"})
            WriteTestFile(project + "/" + name, DuplicateTabOrderForm);
        return project;
    }

private slots:
    // Qt Test calls this before each test function. It replaces the global settings as a whole,
    // with a file in the new folder, so nothing is read from or saved to the user's own settings.
    // Checks on opening are off, as a run started that way would disturb tests that only open a
    // project.
    void init() {
        FDir = std::make_unique<TTempDir>();
        AppSettings = TAppSettings(*FDir / "quillmark.cfg");
        AppSettings.general.checkOnOpen = false;
    }

    void RecentSubmenus() {
        const std::string existing = *FDir / "kept";
        WriteTestFile(existing + "/a.cpp", "");
        // The last one added is shown first, so the menu lists two.cbproj before one.cbproj.
        AppSettings.mruProjects.Add("/gone/one.cbproj");
        AppSettings.mruProjects.Add("/gone/two.cbproj");
        AppSettings.mruFolders.Add("/gone/folder");
        AppSettings.mruFolders.Add(existing);
        TfrmMain main;
        main.RebuildRecentMenus();
        // The empty text is the separator between the entries and the two commands.
        const QStringList commands{"", "Remove obsolete entries", "Clear list"};
        QCOMPARE(ActionTexts(main.miOpenRecent),
                 QStringList({"/gone/two.cbproj", "/gone/one.cbproj"}) + commands);

        ActionByText(main.miOpenRecent, "Clear list")->trigger();
        QCOMPARE(AppSettings.mruProjects.Count(), 0);
        // A placeholder takes the place of the entries, disabled because there is nothing it could
        // open.
        QCOMPARE(ActionTexts(main.miOpenRecent), QStringList{"- empty -"} + commands);
        QVERIFY(!main.miOpenRecent->actions().first()->isEnabled());

        // Of the two folders only "kept" exists on disk, so only that entry survives.
        ActionByText(main.miOpenRecentFolder, "Remove obsolete entries")->trigger();
        QCOMPARE(ActionTexts(main.miOpenRecentFolder),
                 QStringList{QString::fromStdString(existing)} + commands);
        // The replaced actions are deleted once the triggering signal has returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Shows that an entry of the rebuilt menu still works after the old actions are deleted.
        main.miOpenRecentFolder->actions().first()->trigger();
        QCOMPARE(main.ProjectPath(), existing);
        QCOMPARE(main.Files(), std::vector<std::string>{existing + "/a.cpp"});
    }

    void TheProjectsSettingsChooseTheFilesAndAreNamedInTheStatusBar() {
        const std::string project = MakeProject();
        WriteTestFile(project + "/x.cpp", "");
        // The project's list of extensions holds only cpp, so the three forms drop out and x.cpp
        // is the single file.
        WriteTestFile(project + "/.quillmark.json",
                      "{\"general\": {\"sourceExtensions\": \"cpp\"}}");
        TfrmMain main;
        main.OpenProjectPath(project);
        QCOMPARE(main.Files(), std::vector<std::string>{project + "/x.cpp"});
        QCOMPARE(main.statusPanel->text(),
                 QString::fromStdString("1 file in project; project settings: " + project +
                                        "/.quillmark.json"));
        // The project's value applies to this project only. The user's own settings must keep
        // theirs, or it would be saved for every other project.
        QCOMPARE(AppSettings.general.sourceExtensions, std::string("cpp,h,hpp,c,cc,cxx,dfm"));
    }

    void TheTitleAndStatusShowAPathAsTheLogDoes() {
        // The bytes are the UTF-8 form of U+202E, which makes the text after it run from right to
        // left, so that "gpj.exe" would read as "exe.jpg". The title and the status bar must show
        // it as an escape. The hex escape ends by itself before the g, which is not a hex digit.
        const std::string project = *FDir / "Proj\xE2\x80\xAEgpj.exe";
        WriteTestFile(project + "/a.dfm", DuplicateTabOrderForm);
        WriteTestFile(project + "/.quillmark.json", "{}");
        TfrmMain main;
        main.OpenProjectPath(project);
        QCOMPARE(main.windowTitle(), QString("Proj\\u202egpj.exe - Quillmark"));
        QVERIFY(main.statusPanel->text().endsWith("Proj\\u202egpj.exe/.quillmark.json"));
    }

    void OpeningAFolderOrAFile() {
        const std::string project = MakeProject();
        // The two names differ only in the ampersand, and each project lists another form. If the
        // ampersand were lost on the way, b.dfm would turn up in place of a.dfm.
        WriteTestFile(*FDir / "R&D.cbproj", "<CppCompile Include=\"project/a.dfm\"/>");
        WriteTestFile(*FDir / "RD.cbproj", "<CppCompile Include=\"project/b.dfm\"/>");
        TfrmMain main;
        main.OpenProjectPath(project);
        QCOMPARE(main.windowTitle(), QString("project - Quillmark"));
        QCOMPARE(main.statusPanel->text(), QString("3 files in project"));
        main.OpenProjectPath(*FDir / "R&D.cbproj");
        QCOMPARE(main.ProjectPath(), *FDir / "R&D.cbproj");
        QCOMPARE(main.Files(), std::vector<std::string>{project + "/a.dfm"});
        // A window title has no shortcut letters, so the ampersand stays single here, unlike in a
        // menu.
        QCOMPARE(main.windowTitle(), QString("R&D.cbproj - Quillmark"));
        QCOMPARE(main.statusPanel->text(), QString("1 file in project"));
        // A single form is opened, but is no project to come back to.
        main.OpenProjectPath(project + "/c.dfm");
        QCOMPARE(main.Files(), std::vector<std::string>{project + "/c.dfm"});
        // The lists hold the folder and the project file once each, and c.dfm in neither of them.
        QCOMPARE(AppSettings.mruFolders.Items(), std::vector<std::string>{project});
        QCOMPARE(AppSettings.mruProjects.Items(), std::vector<std::string>{*FDir / "R&D.cbproj"});
    }

    void ARecentProjectWithAnAmpersandOpensItself() {
        // Both folders hold a complete project, so opening the wrong one would succeed without any
        // message. Only the comparison of the path at the end can tell.
        for (const char* folder : {"R&D", "RD"}) {
            const std::string project = *FDir / folder;
            WriteTestFile(project + "/a.cpp", "");
            WriteTestFile(project + "/app.cbproj", "<CppCompile Include=\"a.cpp\"/>");
        }
        AppSettings.mruProjects.Add(*FDir / "R&D/app.cbproj");
        TfrmMain main;
        main.RebuildRecentMenus();
        QAction* entry = main.miOpenRecent->actions().first();
        // In a menu a single ampersand marks the shortcut letter, so it is doubled for display.
        // The path to open must therefore not be taken from this text as it stands.
        QCOMPARE(entry->text(), QString::fromStdString(*FDir / "R&&D/app.cbproj"));
        const QStringList messages = AnswerMessageBoxes([&] { entry->trigger(); });
        QCOMPARE(messages, QStringList{});
        QCOMPARE(main.ProjectPath(), *FDir / "R&D/app.cbproj");
    }

    void OpeningAMissingPath() {
        TfrmMain main;
        const QStringList messages =
            AnswerMessageBoxes([&] { main.OpenProjectPath(*FDir / "nothing/../none.cbproj"); });
        // The message names the path in resolved form, with "nothing/.." taken out.
        QCOMPARE(messages,
                 QStringList{QString::fromStdString("Open: Not found: " + *FDir / "none.cbproj")});
        // A failed opening leaves no trace: there is no project, and the path does not enter the
        // recent list.
        QVERIFY(main.ProjectPath().empty());
        QCOMPARE(AppSettings.mruProjects.Count(), 0);
    }

    void OpeningAFileWithoutProjectEntries() {
        const std::string project = MakeProject();
        TfrmMain main;
        main.OpenProjectPath(project);
        WriteTestFile(*FDir / "Notes.bpr", "not a project\n");
        const QStringList messages =
            AnswerMessageBoxes([&] { main.OpenProjectPath(*FDir / "Notes.bpr"); });
        QCOMPARE(messages, QStringList{"Open: No project entries found in Notes.bpr"});
        // The file is examined before the open project is given up, so after the failure the
        // earlier folder is still the project.
        QCOMPARE(main.ProjectPath(), project);
        QCOMPARE(AppSettings.mruProjects.Count(), 0);
    }

    void CheckOnOpenRunsTheEnabledChecksAndCountsShownFindings() {
        const std::string project = MakeProject();
        // One listed file exists and one does not, so opening the project itself already yields a
        // finding before any check runs.
        WriteTestFile(project + "/Project1.cbproj",
                      "<CppCompile Include=\"a.dfm\"/><CppCompile Include=\"Gone.cpp\"/>");
        // Both settings must be in place before the project is opened, because the opening starts
        // the run.
        AppSettings.general.checkOnOpen = true;
        AppSettings.spelling.enabled = false;
        TfrmMain main;
        main.OpenProjectPath(project + "/Project1.cbproj");
        QVERIFY(WaitForRun(main.Worker()));
        // The collected "not found" finding shows on both pages, next to the run's findings.
        const int tabOrderShown = main.TabOrderPage()->Model().FindingCount();
        // More than 1 means that the run added something to the "not found" finding. The exact
        // number is left to the check.
        QVERIFY(tabOrderShown > 1);
        QCOMPARE(main.pcChecks->tabText(0), QString("TabOrder (%1)").arg(tabOrderShown));
        // The spelling check is disabled and does not run, so its page holds only the finding from
        // opening the project.
        QCOMPARE(main.pcChecks->tabText(1), QString("Spelling (1)"));
        QCOMPARE(main.SpellPage()->Model().ShownFinding(0)->Message,
                 std::string("File listed in project not found: Gone.cpp"));
    }

    void TheKeyboardPageRunsTheKeyboardCheckAlone() {
        const std::string project = *FDir / "keys";
        // Go and Get share the access key G. The buttons also share TabOrder 0, so a TabOrder run
        // would report something; its empty page below proves that it did not run.
        WriteTestFile(project + "/a.dfm", "object F: TForm\nobject A: TButton\nCaption = '&Go'\n"
                                          "TabOrder = 0\nend\nobject B: TButton\n"
                                          "Caption = '&Get'\nTabOrder = 0\nend\nend\n");
        TfrmMain main;
        main.OpenProjectPath(project);
        // The command checks whichever page is in front, so the page has to be chosen first.
        main.pcChecks->setCurrentWidget(main.tsKeys);
        main.miCheckCurrentClick();
        QVERIFY(WaitForRun(main.Worker()));
        QCOMPARE(main.pcChecks->tabText(2), QString("Keyboard (1)"));
        QCOMPARE(main.KeysPage()->Model().ShownFinding(0)->Message,
                 std::string("Access key G is used 2 times: A, B"));
        QCOMPARE(main.TabOrderPage()->Model().FindingCount(), 0);

        // The setting is read at the moment of the command. Nothing has to be waited for, as the
        // refusal comes at once in the status bar.
        AppSettings.keys.enabled = false;
        main.miCheckCurrentClick();
        QCOMPARE(main.statusBar()->currentMessage(),
                 QString("Keyboard: This check is disabled in Settings."));
    }

    void ClosingAndDroppingDuringARun() {
        const std::string project = MakeProject();
        const std::string other = *FDir / "other";
        WriteTestFile(other + "/x.cpp", "");
        TfrmMain main;
        main.show();
        main.OpenProjectPath(project);
        main.miCheckCurrentClick();

        // The run ends in the event loop, which has not run yet.
        QVERIFY(main.AnyCheckRunning());
        // Opening another project is blocked during a run because it would change the files under
        // check, while Exit stays available.
        QVERIFY(!main.miOpenProject->isEnabled());
        QVERIFY(main.miFileExit->isEnabled());
        // A drop does not go through the disabled menu item, so it needs its own refusal, and the
        // project must stay as it was.
        main.FormDropFiles({other});
        QCOMPARE(main.statusBar()->currentMessage(), QString("Drop ignored: a check is running"));
        QCOMPARE(main.ProjectPath(), project);
        // Starts as true, so that the false checked below can only come from close().
        bool closed = true;
        QStringList messages = AnswerMessageBoxes([&] { closed = main.close(); }, QMessageBox::No);
        QCOMPARE(messages, QStringList{"Quillmark: A check is running. Stop it and quit?"});
        QVERIFY(!closed);
        // Answering No changes nothing: the run is not asked to stop, and the settings, which are
        // saved on closing, are not written yet.
        QVERIFY(!main.Worker().CancelRequested());
        QVERIFY(!FileExists(AppSettings.FileName));

        // The run goes on to its normal end after the question, with one finding for each of the
        // three forms.
        QVERIFY(WaitForRun(main.Worker()));
        QVERIFY(main.miOpenProject->isEnabled());
        QCOMPARE(main.TabOrderPage()->Model().FindingCount(), 3);
        QVERIFY(main.isVisible());
        QVERIFY(main.close());
        QVERIFY(FileExists(AppSettings.FileName));
    }

    void QuittingDuringARunStopsItThenCloses() {
        TfrmMain main;
        main.show();
        main.OpenProjectPath(MakeProject());
        main.miCheckAllClick();
        // Set up before the Exit command, so that a window that closes at once is counted as well.
        QSignalSpy closed(&main, &TfrmMain::Closed);
        const QStringList messages =
            AnswerMessageBoxes([&] { main.miFileExit->trigger(); }, QMessageBox::Yes);
        QCOMPARE(messages, QStringList{"Quillmark: A check is running. Stop it and quit?"});
        // The run may have ended while the question was open; either way the window closes
        // once, when nothing runs any more.
        QVERIFY(WaitForRun(main.Worker()));
        // Both the answer and the end of the run can lead to closing, and together they must do it
        // only once.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!main.isVisible());
        QVERIFY(FileExists(AppSettings.FileName));
    }

    void CancelEndsTheWholeRun() {
        TfrmMain main;
        main.show();
        main.OpenProjectPath(MakeProject());
        main.miCheckAllClick();
        // Before the run's first file: nothing of the first check is reported, nothing of the
        // second is done.
        main.TabOrderPage()->btnCancelClick();
        QVERIFY(WaitForRun(main.Worker()));

        QCOMPARE(main.TabOrderPage()->lblInfo->text(),
                 QString("Cancelled: findings of 0 of 3 files"));
        QCOMPARE(main.TabOrderPage()->Model().FindingCount(), 0);
        // Cancelling on one page ends the run for both, so neither may be left in its running
        // state, including the one whose check never started.
        QVERIFY(!main.TabOrderPage()->Running());
        QVERIFY(!main.SpellPage()->Running());
        QCOMPARE(main.SpellPage()->lblInfo->text(),
                 QString("Cancelled before this check started: the list is from its last run"));
        // A check that never started has no result to show, so the empty list still invites the
        // user to run it.
        QCOMPARE(main.SpellPage()->EmptyListText(), std::string("Press F5 to run the check"));
        const QString log = main.LogWindow().memo->toPlainText();
        QVERIFY2(log.contains("TabOrder: Cancelled: findings of 0 of 3 files"), qPrintable(log));
        QVERIFY2(log.contains("Spelling: cancelled before it started"), qPrintable(log));
        // A "checked" line would claim a completed check, so it must not appear for one that was
        // skipped.
        QVERIFY2(!log.contains("Spelling: checked"), qPrintable(log));
    }

    void DropOpensTheFirstPath() {
        const std::string first = MakeProject();
        TfrmMain main;
        // The second and third paths do not exist. They must be ignored without a message, and
        // only the first may enter the recent list.
        main.FormDropFiles({first, *FDir / "second", *FDir / "third"});
        QCOMPARE(main.ProjectPath(), first);
        QCOMPARE(AppSettings.mruFolders.Count(), 1);
    }

    void AStoredSizeLargerThanTheScreenIsFitted() {
        // The values are x, y, width, height and maximized, in this order.
        AppSettings.frmMain = {80, 80, 100000, 100000, false};
        TfrmMain main;
        main.show();
        const QRect available = main.screen()->availableGeometry();
        // The frame includes the title bar and borders, so the window's contents have to be
        // smaller than the screen by that much.
        const QRect frame = main.frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())
                                                           .arg(available.width())
                                                           .arg(available.height())));
        // Closing stores the fitted size, which replaces the oversized numbers for the next start.
        QVERIFY(main.close());
        QVERIFY(AppSettings.frmMain.width <= available.width());
        QVERIFY(AppSettings.frmMain.height <= available.height());
    }

    void GeometryStoredOnClose() {
        AppSettings.frmMain = {10, 20, 700, 500, false};
        {
            TfrmMain main;
            main.show();
            main.move(30, 40);
            main.resize(760, 520);
            QVERIFY(main.close());
        }
        TfrmMainSettings stored = AppSettings.frmMain;
        QCOMPARE((std::vector<int>{stored.x, stored.y, stored.width, stored.height}),
                 (std::vector<int>{30, 40, 760, 520}));
        QVERIFY(!stored.maximized);

        {
            TfrmMain main;
            main.show();
            // The second window takes its size from the settings that the first one stored.
            QCOMPARE(main.size(), QSize(760, 520));
            main.setWindowState(Qt::WindowMaximized);
            QVERIFY(main.close());
        }
        stored = AppSettings.frmMain;
        // A maximized window stores its normal position and size together with the flag. Storing
        // the full screen size instead would leave nothing to go back to when the user restores
        // the window.
        QCOMPARE((std::vector<int>{stored.x, stored.y, stored.width, stored.height}),
                 (std::vector<int>{30, 40, 760, 520}));
        QVERIFY(stored.maximized);
        // Reads the file into a separate object, to show that the values reached the disk and not
        // only the global settings.
        TAppSettings saved(AppSettings.FileName);
        saved.Load();
        QVERIFY(saved.frmMain.maximized);
        QCOMPARE(saved.frmMain.width, 760);
    }

    void AStoredPositionOnNoMonitorIsMovedIntoView() {
        AppSettings.frmMain = {-5000, -5000, 700, 500, false};
        TfrmMain main;
        main.show();
        // The position falls back to 80, 80 while the size, which fits, is kept.
        QCOMPARE(main.pos(), QPoint(80, 80));
        QCOMPARE(main.size(), QSize(700, 500));
        // Only the window moves; the stored numbers change when it closes.
        QCOMPARE(AppSettings.frmMain.x, -5000);
    }

    void FailedSaveStillCloses() {
        // The folder does not exist, so the settings file cannot be created. The user is told
        // once, but must still be able to leave the program.
        AppSettings.FileName = *FDir / "missing-folder/quillmark.cfg";
        TfrmMain main;
        main.show();
        bool closed = false;
        const QStringList messages = AnswerMessageBoxes([&] { closed = main.close(); });
        QVERIFY(closed);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("Cannot save settings"), qPrintable(messages.first()));
    }

    void TheLogWindowHoldsTheProgramLogWhileTheMainWindowLasts() {
        {
            TfrmMain main;
            main.show();
            // One message comes through the program log and one through Qt's own handler; both
            // must end up in the same window. The leading space in the expected texts shows that
            // something stands before each message on its line.
            LogLine("while the window lasts");
            qWarning("a message from Qt");
            const QString text = main.LogWindow().memo->toPlainText();
            QVERIFY2(text.contains(" while the window lasts\n"), qPrintable(text));
            QVERIFY2(text.contains(" a message from Qt"), qPrintable(text));
        }
        // Qt's messages are back with the handler from before, the test's own, which must see
        // this one; the program log goes to standard error again instead of the window gone.
        QTest::ignoreMessage(QtWarningMsg, "after the window");
        qWarning("after the window");
        LogLine("after the window");
    }

    void WhatKeepsAcheckFromRunningIsSaidOnceWithoutABox() {
        TfrmMain main;
        // There is no project yet, so no run starts and there is nothing to wait for.
        QStringList messages = AnswerMessageBoxes([&] { main.miCheckAllClick(); });
        QCOMPARE(messages, QStringList{});
        QCOMPARE(main.statusBar()->currentMessage(), QString("Open a project or folder first."));

        AppSettings.spelling.enabled = false;
        main.OpenProjectPath(MakeProject());
        // The run is repeated to show that the notice about the disabled check does not turn into
        // a box the second time either. A QVERIFY that fails in here leaves only the lambda, and
        // the test function goes on.
        messages = AnswerMessageBoxes([&] {
            main.miCheckAllClick();
            QVERIFY(WaitForRun(main.Worker()));
            main.miCheckAllClick();
            QVERIFY(WaitForRun(main.Worker()));
        });
        QCOMPARE(messages, QStringList{});
        QCOMPARE(main.statusBar()->currentMessage(),
                 QString("Spelling: This check is disabled in Settings."));
        // Still 3 after two runs, because a new run replaces the findings of the last one and does
        // not add to them.
        QCOMPARE(main.TabOrderPage()->Model().FindingCount(), 3);
        QCOMPARE(main.SpellPage()->EmptyListText(),
                 std::string("This check is disabled in Settings."));
    }

    void UndoTakesBackTheLastIgnoreAction() {
        const std::string project = MakeProject();
        TfrmMain main;
        main.OpenProjectPath(project);
        main.miCheckCurrentClick();
        QVERIFY(WaitForRun(main.Worker()));
        TfrmCheckBase& page = *main.TabOrderPage();
        QVERIFY(!main.miUndo->isEnabled());
        // Row 0 is chosen both times: ignoring a.dfm removes its row, and b.dfm moves up into its
        // place.
        for (int ignored = 0; ignored < 2; ++ignored) {
            page.lvFindings->selectRow(0);
            page.miIgnoreFileClick();
        }
        QCOMPARE(page.Model().ShownCount(), 1);
        // The tab shows both numbers as soon as the filter hides something.
        QCOMPARE(main.pcChecks->tabText(0), QString("TabOrder (1 of 3)"));

        main.miUndo->trigger();
        QCOMPARE(page.Model().ShownCount(), 2);
        // Only the ignoring of b.dfm is taken back, while a.dfm stays ignored from the step
        // before.
        QCOMPARE(AppSettings.general.ignoredPaths, std::vector<std::string>{project + "/a.dfm"});
        TAppSettings saved(AppSettings.FileName);
        // The undo has to be saved as well, or the path would be ignored again after the next
        // start.
        saved.Load();
        QCOMPARE(saved.general.ignoredPaths, AppSettings.general.ignoredPaths);
        // Only the last action: a second undo has nothing to take back.
        QVERIFY(!main.miUndo->isEnabled());
        main.miUndoClick();
        QCOMPARE(page.Model().ShownCount(), 2);
    }

    void UndoTakesBackTheLastWordsAddedToTheProjectWordList() {
        const std::string project = MakeProject();
        const std::string projectFile = project + "/.quillmark.json";
        // The keys are out of alphabetical order and partly unknown to the spelling settings, to
        // show that rewriting keeps the content and order it does not own.
        WriteTestFile(projectFile, R"({"zeta": 1, "spelling": {"words": ["Ptrlen"]}, "alpha": 2})");
        // The file as the program writes it, with the words added and taken out again: the same
        // data, indented by two spaces and ended by a line break.
        const std::string before = "{\n  \"zeta\": 1,\n  \"spelling\": {\n    \"words\": [\n"
                                   "      \"Ptrlen\"\n    ]\n  },\n  \"alpha\": 2\n}\n";
        TfrmMain main;
        main.OpenProjectPath(project);
        TfrmSpellCheck& page = *main.SpellPage();
        const std::string form = project + "/a.dfm";
        // The findings are appended by hand, so no spelling run and no dictionary are needed. The
        // page's filter has to be applied again afterwards.
        page.Model().Append({Misspelled(form, 1, "ptrlen"), Misspelled(form, 2, "teh"),
                             Misspelled(form, 3, "strbuf"), Misspelled(form, 4, "wrold")});
        page.ApplyFilter();
        const auto shownWords = [&page] {
            QStringList words;
            for (int row = 0; row < page.Model().ShownCount(); ++row)
                words << QString::fromStdString(page.Model().ShownFinding(row)->Word);
            return words;
        };
        // The word "ptrlen" is hidden by "Ptrlen" in the project's list, so that list is matched
        // without regard to case.
        QCOMPARE(shownWords(), (QStringList{"teh", "strbuf", "wrold"}));

        // An ignore action, then words for the project: only the later is undone.
        page.lvFindings->selectRow(0);
        page.miAddWord->trigger();
        page.lvFindings->selectAll();
        page.miAddProjectWord->trigger();
        QCOMPARE(shownWords(), QStringList{});
        QVERIFY(main.miUndo->isEnabled());
        main.miUndo->trigger();
        QCOMPARE(ReadTestFile(projectFile), before);
        // Both project words come back in one step because they were added by one action. The word
        // "teh" stays hidden, as its action is no longer the last.
        QCOMPARE(shownWords(), (QStringList{"strbuf", "wrold"}));
        QCOMPARE(AppSettings.spelling.ignoreWords, std::vector<std::string>{"teh"});
        QVERIFY(!main.miUndo->isEnabled());

        // A file that cannot be rewritten is left alone, and the undo waits for it.
        page.lvFindings->selectRow(0);
        page.miAddProjectWord->trigger();
        // The comma before the closing bracket makes this invalid JSON, as a mistake during manual
        // editing might.
        const std::string broken = "{\"spelling\": {\"words\": [\"Ptrlen\", \"strbuf\",]}}";
        WriteTestFile(projectFile, broken);
        const QStringList messages = AnswerMessageBoxes([&] { main.miUndo->trigger(); });
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(
                     "Project word list: Cannot take the words out of the project word list"),
                 qPrintable(messages.first()));
        QCOMPARE(ReadTestFile(projectFile), broken);
        // The failed undo stays available, so the user can repair the file and try again.
        QVERIFY(main.miUndo->isEnabled());
        // The repaired file holds "strbuf" again. The waiting undo removes just that word, which
        // leads back to the same text as before.
        WriteTestFile(projectFile, R"({"zeta": 1, "spelling": {"words": ["Ptrlen", "strbuf"]},
                                       "alpha": 2})");
        main.miUndo->trigger();
        QCOMPARE(ReadTestFile(projectFile), before);
    }

    void GroupByWordIsKeptForTheNextWindow() {
        const std::string project = MakeProject();
        // True comes first, so that the second round has to overwrite a stored true; a lone false
        // could not be told from a setting that was never saved.
        for (const bool grouped : {true, false}) {
            {
                TfrmMain main;
                main.SpellPage()->chbGroupByWord->setChecked(grouped);
                QVERIFY(main.close());
            }
            // Starts from a fresh object and loads the file, so that the value must come from the
            // disk and not from memory.
            AppSettings = TAppSettings(AppSettings.FileName);
            AppSettings.Load();
            TfrmMain main;
            TfrmSpellCheck& page = *main.SpellPage();
            QCOMPARE(page.chbGroupByWord->isChecked(), grouped);
            main.OpenProjectPath(project);
            page.Model().Append({Misspelled(project + "/a.dfm", 1, "teh")});
            page.ApplyFilter();
            // The window is never shown, so isVisible would be false for both views. isHidden
            // tells which one was hidden on purpose.
            QCOMPARE(page.tvWords->isHidden(), !grouped);
            QCOMPARE(page.lvFindings->isHidden(), grouped);
        }
    }

    void KeyboardReachesTheFilterAndTheFindings() {
        TfrmMain main;
        main.show();
        // Keyboard focus exists only in an active window, and the focus checks below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.OpenProjectPath(MakeProject());
        main.miCheckCurrentClick();
        QVERIFY(WaitForRun(main.Worker()));
        TfrmCheckBase& page = *main.TabOrderPage();
        page.edFilter->setText("b.dfm");
        page.lvFindings->setFocus();
        // The key goes to the window while the list has the focus, so the shortcut must work from
        // there. It also selects the old filter text, so that typing replaces it.
        QTest::keyClick(&main, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(page.edFilter->hasFocus());
        QCOMPARE(page.edFilter->selectedText(), QString("b.dfm"));
        // All three findings are needed again for the steps below.
        page.edFilter->clear();

        // The first F8 selects row 0. The next three go to 1, to 2, and then stay at 2, as the
        // selection stops at the last finding and does not wrap round.
        QTest::keyClick(&main, Qt::Key_F8);
        QCOMPARE(page.lvFindings->currentIndex().row(), 0);
        QTest::keyClick(&main, Qt::Key_F8);
        QTest::keyClick(&main, Qt::Key_F8);
        QTest::keyClick(&main, Qt::Key_F8);
        QCOMPARE(page.lvFindings->currentIndex().row(), 2);
        QTest::keyClick(&main, Qt::Key_F8, Qt::ShiftModifier);
        // Moving by key must replace the selection and not extend it.
        QCOMPARE(page.SelectedFindings().size(), size_t{1});
        QCOMPARE(page.SelectedFinding(), page.Model().ShownFinding(1));

        page.lvFindings->setFocus();
        // Tab has to leave the list. A table view would otherwise use it to go from cell to cell
        // and hold the keyboard user inside.
        QTest::keyClick(page.lvFindings, Qt::Key_Tab);
        QVERIFY(!page.lvFindings->hasFocus());
    }
};

static const int MainWindowTestRegistered =
    RegisterUiTest([] { return std::make_unique<TMainWindowTest>(); });

#include "MainWindowTest.moc"
