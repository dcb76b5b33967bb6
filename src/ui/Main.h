#pragma once

#include "core/Findings.h"
#include "project/ProjectWordList.h"

#include <QMainWindow>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class TCheckWorker;
class TfrmAbout;
class TfrmCheckBase;
class TfrmLog;
class TfrmSettings;
class TfrmKeysCheck;
class TfrmSpellCheck;
class TfrmTabOrderCheck;

// The main window: one open project (a project file or a folder) and one tab per check. It owns
// the program's other windows.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // args are the program's arguments without the program name; a first one that does not
    // begin with "--" is opened at the first show.
    explicit TfrmMain(std::vector<std::string> args = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The one road by which a project is opened.
    void OpenProjectPath(const std::string& path);
    void UpdateStatus();
    void RefilterAll();
    bool AnyCheckRunning() const;
    TCheckWorker& Worker() const { return *FWorker; }
    void RebuildRecentMenus();
    // Stores the geometry and saves the settings; false while a check runs.
    bool FormCloseQuery();
    void FormDropFiles(const std::vector<std::string>& paths);

    void miUndoClick();
    void miFilterClick();
    void miOpenProjectClick();
    void miOpenFolderClick();
    void miCheckCurrentClick();
    void miCheckAllClick();
    void miSettingsClick();
    void miViewLogClick();
    void miAboutClick();
    void miFileExitClick();
    // The page of the active tab.
    TfrmCheckBase* CurrentPage() const;

    TfrmTabOrderCheck* TabOrderPage() const { return FTabOrderPage; }
    TfrmSpellCheck* SpellPage() const { return FSpellPage; }
    TfrmKeysCheck* KeysPage() const { return FKeysPage; }
    // The check pages in the order of their tabs.
    std::vector<TfrmCheckBase*> Pages() const;
    TfrmLog& LogWindow() const { return *FLog; }
    const std::vector<std::string>& Files() const { return FFiles; }
    const std::string& ProjectPath() const { return FProjectPath; }

    QLabel* lblProject;
    QTabWidget* pcChecks;
    QWidget* tsTabOrder;
    QWidget* tsSpelling;
    QWidget* tsKeys;
    QLabel* statusPanel;
    QMenu* miFile;
    QAction* miOpenProject;
    QAction* miOpenFolder;
    QMenu* miOpenRecent;
    QMenu* miOpenRecentFolder;
    QAction* miFileExit;
    QMenu* miEdit;
    QAction* miUndo;
    QAction* miFilter;
    QAction* miNextFinding;
    QAction* miPreviousFinding;
    QMenu* miCheck;
    QAction* miCheckCurrent;
    QAction* miCheckAll;
    QMenu* miView;
    QAction* miViewLog;
    QMenu* miSettings;
    QAction* miConfiguration;
    QMenu* miHelp;
    QAction* miAbout;

signals:
    // The window has closed for good; the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The ignored paths and words as they were before an ignore action.
    struct TIgnoreLists {
        std::vector<std::string> Paths;
        std::vector<std::string> Words;
    };
    // What the last action that can be undone needs for it, whichever kind it was.
    using TUndoStep = std::variant<std::monostate, TIgnoreLists, TProjectWordsAdded>;

    void BuildMenus();
    void BuildClientArea();
    void EmbedPage(TfrmCheckBase* page, QWidget* sheet);
    void FormShow();
    void LogCollectedFindings();

    void RunChecks(const std::vector<TfrmCheckBase*>& pages);
    bool StopRunToClose();
    void KeepForUndo(TUndoStep step);
    void UndoIgnoreAction(TIgnoreLists lists);
    void ShowTabCaption(QWidget* sheet, const char* name, const TfrmCheckBase& page);

    TUndoStep FUndo;
    // The user chose to quit while a check ran; the window closes once the run has ended.
    bool FCloseAfterRun = false;

    bool FShown = false;
    std::vector<std::string> FArgs;
    std::string FProjectPath;
    std::vector<std::string> FFiles;
    // What collecting the open project found: project entries that name no file.
    TFindingList FCollected;
    // Runs the checks of every page, one run at a time.
    TCheckWorker* FWorker;
    TfrmTabOrderCheck* FTabOrderPage;
    TfrmSpellCheck* FSpellPage;
    TfrmKeysCheck* FKeysPage;
    TfrmAbout* FAbout;
    TfrmSettings* FSettingsDialog;
    // A window of its own, not a child: it goes with this one, and takes the program log
    // with it.
    std::unique_ptr<TfrmLog> FLog;
};

// The window mode: everything but "--check". Returns the exit status.
int RunWindowMode(int argc, char** argv);
