#include "ui/Main.h"

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/PrintableText.h"
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "project/CheckConfig.h"
#include "project/Collector.h"
#include "project/ProjectSettings.h"
#include "ui/CheckWorker.h"
#include "ui/EventLoopWatch.h"
#include "ui/FormAbout.h"
#include "ui/FormKeysCheck.h"
#include "ui/FormLog.h"
#include "ui/FormSettings.h"
#include "ui/FormSpellCheck.h"
#include "ui/FormTabOrderCheck.h"
#include "ui/RecentMenu.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cinttypes>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {
QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}

// Which project settings files are in force, for the status bar.
std::string ProjectSettingsText(const TProjectSettings& project) {
    return project.Found() ? "; project settings: " + PrintableText(project.FileNames()) : "";
}

void SetMenuEnabled(QMenu* menu, bool enabled) {
    // Disabling the menu alone would leave its items' shortcuts working.
    menu->menuAction()->setEnabled(enabled);
    for (QAction* action : menu->actions())
        action->setEnabled(enabled);
}
} // namespace

TfrmMain::TfrmMain(std::vector<std::string> args, QWidget* parent)
    : QMainWindow(parent), FArgs(std::move(args)), FWorker(new TCheckWorker(this)),
      FLog(std::make_unique<TfrmLog>()) {
    setWindowTitle("Quillmark");
    resize(900, 600);
    move(80, 80);
    setAcceptDrops(true);
    BuildMenus();
    BuildClientArea();

    FTabOrderPage = new TfrmTabOrderCheck;
    FSpellPage = new TfrmSpellCheck;
    FKeysPage = new TfrmKeysCheck;
    EmbedPage(FTabOrderPage, tsTabOrder);
    EmbedPage(FSpellPage, tsSpelling);
    EmbedPage(FKeysPage, tsKeys);
    FSpellPage->OnProjectWordsAdded = [this](const TProjectWordsAdded& added) {
        KeepForUndo(added);
    };
    connect(FWorker, &TCheckWorker::RunFinished, this, [this] {
        UpdateStatus();
        if (FCloseAfterRun)
            close();
    });
    FAbout = new TfrmAbout(this);
    FSettingsDialog = new TfrmSettings(this);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::BuildMenus() {
    miFile = menuBar()->addMenu("&File");
    miOpenProject = miFile->addAction("&Open project file...", this, &TfrmMain::miOpenProjectClick);
    miOpenProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    miOpenFolder = miFile->addAction("Open &folder...", this, &TfrmMain::miOpenFolderClick);
    miOpenFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    miOpenRecent = miFile->addMenu("Open &recent project");
    miOpenRecentFolder = miFile->addMenu("Open recent f&older");
    miFile->addSeparator();
    miFileExit = miFile->addAction("E&xit", this, &TfrmMain::miFileExitClick);
    miFileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    miEdit = menuBar()->addMenu("&Edit");
    miUndo = miEdit->addAction("&Undo", this, &TfrmMain::miUndoClick);
    miUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    miUndo->setEnabled(false);
    miEdit->addSeparator();
    miFilter = miEdit->addAction("&Filter", this, &TfrmMain::miFilterClick);
    miFilter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    miNextFinding =
        miEdit->addAction("&Next finding", this, [this] { CurrentPage()->GoToFinding(1); });
    miNextFinding->setShortcut(QKeySequence(Qt::Key_F8));
    miPreviousFinding =
        miEdit->addAction("&Previous finding", this, [this] { CurrentPage()->GoToFinding(-1); });
    miPreviousFinding->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));

    miCheck = menuBar()->addMenu("&Check");
    miCheckCurrent = miCheck->addAction("Run &current tab", this, &TfrmMain::miCheckCurrentClick);
    miCheckCurrent->setShortcut(QKeySequence(Qt::Key_F5));
    miCheckAll = miCheck->addAction("Run &all checks", this, &TfrmMain::miCheckAllClick);
    miCheckAll->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));

    miView = menuBar()->addMenu("&View");
    miViewLog = miView->addAction("&Log", this, &TfrmMain::miViewLogClick);
    miSettings = menuBar()->addMenu("&Settings");
    miConfiguration = miSettings->addAction("&Configuration...", this, &TfrmMain::miSettingsClick);
    miHelp = menuBar()->addMenu("&Help");
    miAbout = miHelp->addAction("&About...", this, &TfrmMain::miAboutClick);
}

void TfrmMain::BuildClientArea() {
    auto* client = new QWidget(this);
    auto* pnlTop = new QWidget(client);
    pnlTop->setFixedHeight(28);
    lblProject = new QLabel(
        "(no project - use File / Open project file or Open folder, or drop a file here)", pnlTop);
    QFont bold = lblProject->font();
    bold.setBold(true);
    lblProject->setFont(bold);
    auto* topLayout = new QVBoxLayout(pnlTop);
    topLayout->setContentsMargins(8, 6, 8, 0);
    topLayout->addWidget(lblProject);

    pcChecks = new QTabWidget(client);
    tsTabOrder = new QWidget;
    tsSpelling = new QWidget;
    tsKeys = new QWidget;
    pcChecks->addTab(tsTabOrder, "TabOrder");
    pcChecks->addTab(tsSpelling, "Spelling");
    pcChecks->addTab(tsKeys, "Keyboard");

    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(pcChecks, 1);
    setCentralWidget(client);

    statusPanel = new QLabel;
    statusPanel->setMinimumWidth(600);
    statusBar()->addWidget(statusPanel);
}

void TfrmMain::EmbedPage(TfrmCheckBase* page, QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    page->SetWorker(FWorker);
    page->OnStateChanged = [this](TfrmCheckBase*) { UpdateStatus(); };
    page->OnIgnoreListChanging = [this](TfrmCheckBase*) {
        KeepForUndo(
            TIgnoreLists{AppSettings.general.ignoredPaths, AppSettings.spelling.ignoreWords});
    };
    page->OnIgnoreListChanged = [this](TfrmCheckBase*) { RefilterAll(); };
    page->show();
}

// ---- first show and close ----

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    FormShow();
}

void TfrmMain::FormShow() {
    const TfrmMainSettings& geometry = AppSettings.frmMain;
    // The frame goes on the screen too, as far as the window system has told its size yet.
    const QSize frame = frameGeometry().size() - size();
    const QRect fitted = GeometryOnCurrentScreens(
        {geometry.x, geometry.y, geometry.width + frame.width(), geometry.height + frame.height()});
    move(fitted.topLeft());
    resize(fitted.size() - frame);
    if (geometry.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    FLog->AttachToProgramLog();
    LogLine("Application started");
    RebuildRecentMenus();
    UpdateStatus();
    if (FArgs.empty() || FArgs.front().starts_with("--"))
        return;
    const std::string path = FArgs.front();
    LogLine("Opening [" + path + "] passed from command line");
    // Opened once the window is on screen, so that the checks that follow show their progress.
    QTimer::singleShot(0, this, [this, path] { OpenProjectPath(path); });
}

bool TfrmMain::FormCloseQuery() {
    if (AnyCheckRunning() && !StopRunToClose())
        return false;
    for (TfrmCheckBase* page : Pages())
        page->StoreLayout();
    TfrmMainSettings& geometry = AppSettings.frmMain;
    if (isMaximized()) {
        // The last normal geometry stays, so that un-maximizing after a restart restores it.
        geometry.maximized = true;
    } else {
        geometry.x = x();
        geometry.y = y();
        geometry.width = width();
        geometry.height = height();
        geometry.maximized = false;
    }
    SaveSettings(this);
    return true;
}

// The running check reads the project's files, so the window waits for it to stop and closes
// when the run has ended. True when it may close at once: the run ended while the user was asked.
bool TfrmMain::StopRunToClose() {
    if (!FCloseAfterRun &&
        QMessageBox::question(this, "Quillmark", "A check is running. Stop it and quit?") ==
            QMessageBox::Yes) {
        FCloseAfterRun = true;
        FWorker->Cancel();
    }
    return FCloseAfterRun && !AnyCheckRunning();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

// ---- opening a project ----

void TfrmMain::OpenProjectPath(const std::string& path) {
    const std::string expanded = ExpandPath(path, true);
    const bool isFolder = DirExists(expanded);
    if (!isFolder && !FileExists(expanded)) {
        QMessageBox::critical(this, "Open", ToQt("Not found: " + expanded));
        return;
    }
    // A project file that cannot be read leaves the open project as it was.
    TCollection collection;
    try {
        const TProjectSettings project =
            LoadProjectSettings(expanded, AppSettings.general.fallbackCodepage);
        collection = Collect(expanded, MakeProjectCheckConfig(AppSettings, project).Collect);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, "Open", ToQt(error.what()));
        return;
    }
    // A file that lists nothing is no project; it leaves the open project as it was.
    if (!collection.NoEntries.empty()) {
        QMessageBox::critical(this, "Open", ToQt(collection.NoEntries));
        return;
    }
    FProjectPath = expanded;
    if (isFolder)
        AppSettings.mruFolders.Add(expanded);
    else if (!IsSingleSourceOrForm(expanded))
        AppSettings.mruProjects.Add(expanded);
    RebuildRecentMenus();
    lblProject->setText(ToQt(expanded));
    FFiles = std::move(collection.Files);
    FCollected = std::move(collection.Findings);
    LogLine(Format("Project [%s]: %d files", expanded.c_str(), static_cast<int>(FFiles.size())) +
            (collection.Group ? Format(" from %d projects", collection.ProjectsRead) : ""));
    LogCollectedFindings();
    for (TfrmCheckBase* page : Pages())
        page->SetProject(expanded, FFiles, FCollected);
    UpdateStatus();
    if (!AppSettings.general.checkOnOpen)
        return;
    std::vector<TfrmCheckBase*> enabled;
    for (TfrmCheckBase* page : Pages())
        if (page->CheckEnabled())
            enabled.push_back(page);
    RunChecks(enabled);
}

// One run of the pages' checks, in the order given, for those ready to run. What keeps a check
// from running is said once, in the status bar, not in a box per check.
void TfrmMain::RunChecks(const std::vector<TfrmCheckBase*>& pages) {
    if (FWorker->Running())
        return;
    if (FProjectPath.empty()) {
        statusBar()->showMessage("Open a project or folder first.", 10000);
        return;
    }
    std::vector<TCheckJob> jobs;
    std::string skipped;
    for (TfrmCheckBase* page : pages) {
        const std::string reason = page->NotReadyReason();
        if (reason.empty())
            jobs.push_back(page->MakeJob());
        else
            skipped += (skipped.empty() ? "" : "  ") + page->CheckName() + ": " + reason;
    }
    if (!skipped.empty())
        statusBar()->showMessage(ToQt(skipped), 10000);
    if (!jobs.empty())
        FWorker->Start(std::move(jobs));
    UpdateStatus();
}

void TfrmMain::LogCollectedFindings() {
    const TFindingList& findings = FCollected;
    for (int i = 0; i < findings.Count(); ++i) {
        const TFinding& f = findings.Items(i);
        LogLine(Format("%s(%" PRId64 "): [%s/%s] %s: %s", f.FileName.c_str(), f.Line,
                       std::string(CategoryNames[f.Category]).c_str(),
                       std::string(SeverityNames[f.Severity]).c_str(), f.Context.c_str(),
                       f.Message.c_str()));
    }
}

void TfrmMain::RebuildRecentMenus() {
    const TRecentOpenEvent open = [this](const std::string& path) { OpenProjectPath(path); };
    FillRecentMenu(miOpenRecent, AppSettings.mruProjects, open);
    FillRecentMenu(miOpenRecentFolder, AppSettings.mruFolders, open);
}

void TfrmMain::FormDropFiles(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    // The running check reads the file list, so a new project must wait.
    if (AnyCheckRunning()) {
        statusBar()->showMessage("Drop ignored: a check is running", 5000);
        return;
    }
    OpenProjectPath(paths.front());
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    // Handled after the drop has been acknowledged, so the source is not kept waiting while
    // the checks run.
    QTimer::singleShot(0, this, [this, paths] { FormDropFiles(paths); });
}

// ---- state ----

bool TfrmMain::AnyCheckRunning() const {
    return FWorker->Running();
}

void TfrmMain::UpdateStatus() {
    ShowTabCaption(tsTabOrder, "TabOrder", *FTabOrderPage);
    ShowTabCaption(tsSpelling, "Spelling", *FSpellPage);
    ShowTabCaption(tsKeys, "Keyboard", *FKeysPage);
    const bool idle = !AnyCheckRunning();
    for (QMenu* menu : {miFile, miCheck, miSettings})
        SetMenuEnabled(menu, idle);
    // Quitting asks to stop the run instead.
    miFileExit->setEnabled(true);
    const int files = static_cast<int>(FFiles.size());
    statusPanel->setText(ToQt(Format("%d %s in project", files, files == 1 ? "file" : "files") +
                              ProjectSettingsText(FSpellPage->Project())));
    setWindowTitle(FProjectPath.empty()
                       ? QString("Quillmark")
                       : ToQt(PrintableText(ExtractFileName(FProjectPath)) + " - Quillmark"));
}

// The count shown, and the count held when the filter hides some.
void TfrmMain::ShowTabCaption(QWidget* sheet, const char* name, const TfrmCheckBase& page) {
    const int shown = page.Model().ShownCount();
    const int held = page.Model().FindingCount();
    pcChecks->setTabText(pcChecks->indexOf(sheet),
                         ToQt(shown == held ? Format("%s (%d)", name, shown)
                                            : Format("%s (%d of %d)", name, shown, held)));
}

void TfrmMain::RefilterAll() {
    for (TfrmCheckBase* page : Pages())
        page->ApplyFilter();
}

// ---- menu ----

TfrmCheckBase* TfrmMain::CurrentPage() const {
    if (pcChecks->currentWidget() == tsSpelling)
        return FSpellPage;
    if (pcChecks->currentWidget() == tsKeys)
        return FKeysPage;
    return FTabOrderPage;
}

std::vector<TfrmCheckBase*> TfrmMain::Pages() const {
    return {FTabOrderPage, FSpellPage, FKeysPage};
}

void TfrmMain::KeepForUndo(TUndoStep step) {
    FUndo = std::move(step);
    miUndo->setEnabled(true);
}

// Takes back the last ignore action, in the settings file as well, or the last words added to
// the project word list, in the project's file.
void TfrmMain::miUndoClick() {
    TUndoStep step = std::exchange(FUndo, {});
    miUndo->setEnabled(false);
    if (auto* lists = std::get_if<TIgnoreLists>(&step))
        UndoIgnoreAction(std::move(*lists));
    else if (const auto* added = std::get_if<TProjectWordsAdded>(&step);
             added && !FSpellPage->TakeBackProjectWords(*added))
        // Still there to try again, once the file can be written.
        KeepForUndo(std::move(step));
}

void TfrmMain::UndoIgnoreAction(TIgnoreLists lists) {
    AppSettings.general.ignoredPaths = std::move(lists.Paths);
    AppSettings.spelling.ignoreWords = std::move(lists.Words);
    SaveSettings(this);
    RefilterAll();
}

void TfrmMain::miFilterClick() {
    CurrentPage()->FocusFilter();
}

void TfrmMain::miOpenProjectClick() {
    QFileDialog odProject(this, "Open project file", QString(),
                          "Projects and groups (*.cbproj *.cppproj *.bdsproj *.bpr *.bpk *.mak "
                          "*.groupproj *.bdsgroup *.bpg);;All files (*)");
    odProject.setFileMode(QFileDialog::ExistingFile);
    if (odProject.exec() == QDialog::Accepted && !odProject.selectedFiles().isEmpty())
        OpenProjectPath(odProject.selectedFiles().first().toStdString());
}

void TfrmMain::miOpenFolderClick() {
    const QString folder = QFileDialog::getExistingDirectory(this, "Open project folder");
    if (!folder.isEmpty())
        OpenProjectPath(folder.toStdString());
}

void TfrmMain::miCheckCurrentClick() {
    RunChecks({CurrentPage()});
}

void TfrmMain::miCheckAllClick() {
    RunChecks(Pages());
}

void TfrmMain::miSettingsClick() {
    if (FSettingsDialog->exec() != QDialog::Accepted)
        return;
    SaveSettings(this);
    for (TfrmCheckBase* page : Pages()) {
        page->UpdateInfo();
        page->ApplyFilter();
    }
}

void TfrmMain::miViewLogClick() {
    FLog->show();
    FLog->raise();
    FLog->activateWindow();
}

void TfrmMain::miAboutClick() {
    FAbout->exec();
}

void TfrmMain::miFileExitClick() {
    close();
}

// ---- the window mode ----

int RunWindowMode(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillmark");
    // The main window decides when the program ends, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);

    AppSettings.Load();

    TfrmMain main(std::vector<std::string>(argv + 1, argv + argc));
    QObject::connect(&main, &TfrmMain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main.show();
    std::unique_ptr<TEventLoopWatch> watch;
    if (const char* report = std::getenv("QUILLMARK_EVENT_LOOP_REPORT"))
        watch = std::make_unique<TEventLoopWatch>(report);
    if (!AppSettings.LoadProblem().empty())
        QMessageBox::warning(&main, "Settings",
                             ToQt("Settings file " + AppSettings.FileName +
                                  " could not be read: " + AppSettings.LoadProblem() +
                                  ". Using defaults; your file is kept as " +
                                  AppSettings.SetAsideName()));
    QApplication::exec();
    return 0;
}
