#pragma once

#include "core/Findings.h"
#include "ui/CheckKind.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class TProjectChecker;
class TfrmCheckBase;

// Columns of the findings list, in display order; also the sort keys.
enum TListColumn { lcSeverity, lcFile, lcLine, lcContext, lcMessage };
inline constexpr int ListColumnCount = 5;

// Serves a page's shown findings to the list view; a cell's text is made only when the view
// asks for it, so rows that are never scrolled into view cost nothing.
class TFindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TFindingsModel(const TfrmCheckBase& page, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Bracket every change of the page's shown list.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }

private:
    const TfrmCheckBase& FPage;
};

using TPageEvent = std::function<void(TfrmCheckBase* page)>;

// A page that runs one check over the open project and shows, filters, sorts, exports and acts
// on its findings. The findings belong to the page's own checker; the page only points at them.
class TfrmCheckBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCheckBase(QWidget* parent = nullptr);
    ~TfrmCheckBase() override;

    // files is the main window's list; the page reads it and never changes it. collected are
    // the findings made while the project's files were collected; they head every shown list.
    void SetProject(const std::string& path, const std::vector<std::string>& files,
                    const TFindingList& collected);
    void RunCheck();
    void ApplyFilter();
    virtual void UpdateInfo() = 0;
    bool Running() const { return FRunning; }
    int ShownCount() const { return static_cast<int>(FVisible.size()); }
    const TFinding* ShownFinding(int row) const;
    TProjectChecker& Checker() { return *FChecker; }

    TPageEvent OnStateChanged;
    TPageEvent OnIgnoreListChanged;

    // The operations below are driven by the page's own controls; they are public so that
    // tests can reach them without clicking.
    virtual TCheckKind CheckKind() const = 0;
    virtual bool CheckEnabled() const = 0;
    virtual std::string CheckName() const = 0;
    virtual bool AcceptFinding(const TFinding& finding) const;
    virtual void ShowDetails(const TFinding& finding);
    virtual void UpdatePopup(const TFinding* finding);

    void ClearResults();
    void SetRunning(bool value);
    const TFinding* SelectedFinding() const;
    std::string RelativePath(const std::string& path) const;
    void BuildIgnoreFolderMenu(const TFinding* finding);
    static std::string CsvQuote(std::string_view text);
    // Writes the shown findings; raises EInOutError when the file cannot be written.
    void ExportCsv(const std::string& fileName) const;
    void Progress(const std::string& msg, int current, int total, bool& cancel);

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
    // Called at the start of every filtering, before AcceptFinding is asked about each finding.
    virtual void PrepareFilter() {}
    void AddDetailsLine(const std::string& line);

private:
    // What sorting and filtering need of one finding, made once per set of findings so that a
    // typed character or a column click over a long list does no string work per comparison.
    struct TFindingKeys {
        const TFinding* Finding;
        TFindingSeverity Severity;
        int Line;
        int FileRank = 0;
        int ContextRank = 0;
        int MessageRank = 0;
        // Upper-cased relative path, context and message, as the filter searches them.
        std::string SearchText;
    };

    void BuildTopPanel();
    void BuildFindingsList();
    void BuildProgressPanel();
    void BuildPopupMenu();
    void DropShown();
    void UpdateKeys();
    void UpdateOrder();
    int SortKey(const TFindingKeys& keys) const;
    bool IsShown(const TFindingKeys& keys, const std::string& filter, bool showInfo,
                 bool anyIgnoredPath) const;
    void AddIgnoredPath(const std::string& path);

    std::unique_ptr<TProjectChecker> FChecker;
    TFindingsModel* FModel;
    const std::vector<std::string>* FFiles = nullptr;
    std::string FProjectPath;
    std::string FBaseDir;
    std::vector<TFinding> FCollected;
    std::vector<const TFinding*> FVisible;
    // Collected findings first, then the run's, in their order; empty when out of date.
    std::vector<TFindingKeys> FKeys;
    // Indexes into FKeys in the current sort order; empty when out of date.
    std::vector<int> FOrder;
    int FSortColumn = lcFile;
    bool FSortDescending = false;
    bool FRunning = false;
    bool FCancelRequested = false;
};
