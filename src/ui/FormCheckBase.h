#pragma once

#include "core/Findings.h"
#include "project/ProjectSettings.h"
#include "ui/CheckKind.h"
#include "ui/FindingsModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class QAbstractItemView;
class QAction;
class QCheckBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class TCheckRunner;
class TLexiconCache;
class TCheckWorker;
class TfrmCheckBase;
struct TCheckJob;
struct TCheckOutcome;
class TCheckPageSettings;

using TPageEvent = std::function<void(TfrmCheckBase* page)>;

// A page that runs one check over the open project and shows, filters, sorts, exports and acts
// on its findings, which its model holds. Its check runs on a worker, its own or one the main
// window shares between its pages; findings show as they arrive.
class TfrmCheckBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCheckBase(QWidget* parent = nullptr);
    ~TfrmCheckBase() override;

    // files is the main window's list; the page reads it and never changes it. collected are
    // the findings made while the project's files were collected; they head every shown list.
    void SetProject(const std::string& path, const std::vector<std::string>& files,
                    const TFindingList& collected);
    // Runs the page's check alone; does nothing while the worker runs.
    void RunCheck();
    // Why the check cannot run now, "" when it can: no project open, or the check disabled.
    std::string NotReadyReason() const;
    // Whether the check can run; the page says why not.
    bool ReadyToRun();
    // The page's check over the project's files, with the current settings. The page keeps its
    // runner, for suggestions and added words. Also marks the page as part of the coming run.
    TCheckJob MakeJob();
    void SetWorker(TCheckWorker* worker);
    TCheckWorker& Worker() const;
    void ApplyFilter();
    virtual void UpdateInfo() = 0;
    bool Running() const { return FRunning; }
    TFindingsModel& Model() { return *FModel; }
    const TFindingsModel& Model() const { return *FModel; }
    // The runner of the last run; nullptr before the first.
    TCheckRunner* Runner() const { return FRunner.get(); }
    const std::shared_ptr<TCheckRunner>& SharedRunner() const { return FRunner; }
    // The open project's settings, read when it was opened and again for every run.
    const TProjectSettings& Project() const { return FProject; }
    const std::string& ProjectPath() const { return FProjectPath; }

    TPageEvent OnStateChanged;
    // Just before an ignore action changes the ignored paths or words: the moment to keep them
    // for an undo.
    TPageEvent OnIgnoreListChanging;
    TPageEvent OnIgnoreListChanged;

    // What the empty list says instead of showing nothing; "" while it shows findings.
    std::string EmptyListText() const;
    // Keeps the column widths, the order, "Info items" and the details height in the settings,
    // for the next start.
    virtual void StoreLayout();
    void FocusFilter();
    // Selects the finding step rows below (above, when negative) the current one.
    virtual void GoToFinding(int step);
    // The export file offered at first: "<project>-<check>.csv" in the project folder.
    std::string SuggestedExportName() const;
    void ExportTo(const std::string& fileName);
    // Opens the finding's file with the editor command of the settings, or else with the
    // desktop's opener; says so when neither works.
    void OpenFinding(const TFinding& finding);

    // The operations below are driven by the page's own controls; they are public so that
    // tests can reach them without clicking.
    virtual TCheckKind CheckKind() const = 0;
    virtual bool CheckEnabled() const = 0;
    virtual std::string CheckName() const = 0;
    // The page's own test of the findings it shows, made afresh for every filtering; the base
    // page has none.
    virtual TFindingPredicate FindingPredicate() const;
    // What the page keeps of the dictionaries between its runs; the base page keeps nothing.
    virtual std::shared_ptr<TLexiconCache> Lexicons() const;
    virtual void ShowDetails(const TFinding& finding);
    virtual void UpdatePopup(const TFinding* finding);

    void ClearResults();
    void SetRunning(bool value);
    // The current finding when it is selected, else the first selected one.
    virtual const TFinding* SelectedFinding() const;
    // Every selected finding, in display order.
    virtual std::vector<const TFinding*> SelectedFindings() const;
    bool IsProjectFile(const std::string& fileName) const;
    void BuildIgnoreFolderMenu(const TFinding* finding);

    void btnRunClick();
    void btnCancelClick();
    void btnExportClick();
    void lvFindingsColumnClick(int column);
    void lvFindingsSelectItem();
    void pmFindingsPopup();
    void miOpenFileClick();
    void miIgnoreFileClick();
    void IgnoreFolderClick(const std::string& folder);
    void miCopyRowClick();

    QWidget* pnlTop;
    QPushButton* btnRun;
    QCheckBox* chbShowInfo;
    QLabel* lblFilter;
    QLineEdit* edFilter;
    QPushButton* btnExport;
    QLabel* lblInfo;
    QTableView* lvFindings;
    QLabel* lblEmpty;
    QSplitter* splitter;
    QPlainTextEdit* memoDetails;
    QWidget* pnlProgress;
    QProgressBar* progressBar;
    QPushButton* btnCancel;
    QMenu* pmFindings;
    QAction* miOpenFile;
    QAction* miIgnoreFile;
    QMenu* miIgnoreFolder;
    QAction* miCopyRow;

protected:
    // Derived constructors call this last, once the virtual operations are theirs.
    void FormCreate();
    virtual void SetupPage() {}
    void AddDetailsLine(const std::string& line);
    // Before an ignore action: asks when it would hide over a thousand shown findings, and
    // gives the main window its chance to keep the lists for an undo. False: leave it.
    bool BeginIgnoreAction(const TFindingPredicate& hides);
    // The question alone, for actions that change no list the undo keeps.
    bool ConfirmHiding(const TFindingPredicate& hides);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The view the user works in: the list, unless a page shows its findings otherwise.
    virtual QAbstractItemView* FindingsView() const;
    // Puts a control at the end of the info line's row.
    void AddInfoRowControl(QWidget* control);
    // After every change of what the list shows; the selection went with the old rows.
    virtual void ShownListChanged();
    // Reads the project's settings files anew.
    void ReloadProject();

private:
    void BuildTopPanel();
    void BuildFindingsList();
    void BuildProgressPanel();
    void BuildPopupMenu();
    void AddIgnoredPath(const std::string& path);
    void ShowSourceLine(const TFinding& finding);
    void ShowPopupAtCurrentRow();
    void ApplyStoredLayout();
    TCheckPageSettings& Layout() const;
    bool HandleListKey(const QKeyEvent& key);

    // What the worker reports; each slot ignores the other checks' reports.
    void CheckStarted(TCheckKind kind, int total);
    void CheckProgress(TCheckKind kind, int done, int total, const QString& file);
    void FindingsArrived(TCheckKind kind, std::vector<TFinding>& batch);
    void CheckFinished(const TCheckOutcome& outcome);
    void RunFinished(bool cancelled);

    TFindingsModel* FModel;
    QPointer<TCheckWorker> FWorker;
    std::shared_ptr<TCheckRunner> FRunner;
    const std::vector<std::string>* FFiles = nullptr;
    std::string FProjectPath;
    TProjectSettings FProject;
    QHBoxLayout* FInfoRow = nullptr;
    // Copied from the main window's collection; every run's findings come after them.
    std::vector<TFinding> FCollected;
    // From MakeJob until the run the job belongs to has ended.
    bool FRunning = false;
    // Whether the worker has begun this page's check in the current run.
    bool FCheckStarted = false;
    // The open project's files, for the actions that apply only to them.
    std::unordered_set<std::string> FProjectFiles;
    // What the findings held come from, for the text of an empty list.
    enum class TListState { NoProject, NotRun, Running, Checked, Cancelled };
    TListState FListState = TListState::NoProject;
    // The last run's text for an empty list, set when it ends.
    std::string FRunSummary;
};
