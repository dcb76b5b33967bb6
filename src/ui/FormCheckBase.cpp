#include "ui/FormCheckBase.h"

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "project/ProjectCheck.h"
#include "ui/FormSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace {
QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}
QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// Keeps the busy cursor up for exactly as long as a run lasts, also when the run throws.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

std::string ParentFolder(const std::string& folder) {
    // folder ends with "/": drop it, then keep everything up to the previous "/".
    const size_t slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string FolderOf(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string DoubleAmpersands(const std::string& text) {
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '&')
            result += '&';
    }
    return result;
}

const char* const ColumnTitles[ListColumnCount] = {"Severity", "File", "Line", "Context",
                                                   "Message"};
const int ColumnWidths[ListColumnCount] = {70, 240, 50, 180, 240};
} // namespace

// ---- TFindingsModel ----

TFindingsModel::TFindingsModel(const TfrmCheckBase& page, QObject* parent)
    : QAbstractTableModel(parent), FPage(page) {}

int TFindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FPage.ShownCount();
}

int TFindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ListColumnCount;
}

QVariant TFindingsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    const TFinding* finding = FPage.ShownFinding(index.row());
    if (!finding)
        return {};
    switch (index.column()) {
    case lcSeverity:
        return ToQt(SeverityNames[finding->Severity]);
    case lcFile:
        return ToQt(FPage.RelativePath(finding->FileName));
    case lcLine:
        return finding->Line < 1 ? QString() : QString::number(finding->Line);
    case lcContext:
        return ToQt(finding->Context);
    case lcMessage:
        return ToQt(finding->Message);
    default:
        return {};
    }
}

QVariant TFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ListColumnCount)
        return {};
    return QString(ColumnTitles[section]);
}

// ---- TfrmCheckBase: construction ----

TfrmCheckBase::TfrmCheckBase(QWidget* parent)
    : QWidget(parent), FChecker(std::make_unique<TProjectChecker>()),
      FModel(new TFindingsModel(*this, this)) {
    resize(800, 480);
    BuildTopPanel();
    BuildFindingsList();
    BuildProgressPanel();
    BuildPopupMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(splitter, 1);
    layout->addWidget(pnlProgress);
}

TfrmCheckBase::~TfrmCheckBase() = default;

void TfrmCheckBase::FormCreate() {
    btnRun->setText(ToQt("Run " + CheckName() + " check"));
    SetupPage();
    UpdateInfo();
}

void TfrmCheckBase::BuildTopPanel() {
    pnlTop = new QWidget(this);
    pnlTop->setFixedHeight(56);
    btnRun = new QPushButton(pnlTop);
    btnRun->setFixedSize(150, 25);
    connect(btnRun, &QPushButton::clicked, this, &TfrmCheckBase::btnRunClick);
    chbShowInfo = new QCheckBox("Info items", pnlTop);
    chbShowInfo->setChecked(true);
    connect(chbShowInfo, &QCheckBox::toggled, this, &TfrmCheckBase::ApplyFilter);
    lblFilter = new QLabel("Filter:", pnlTop);
    edFilter = new QLineEdit(pnlTop);
    edFilter->setFixedWidth(220);
    connect(edFilter, &QLineEdit::textChanged, this, &TfrmCheckBase::ApplyFilter);
    btnExport = new QPushButton("Export CSV...", pnlTop);
    btnExport->setFixedSize(110, 25);
    connect(btnExport, &QPushButton::clicked, this, &TfrmCheckBase::btnExportClick);
    lblInfo = new QLabel(pnlTop);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(16);
    controls->addWidget(btnRun);
    controls->addWidget(chbShowInfo);
    auto* filter = new QHBoxLayout;
    filter->setSpacing(6);
    filter->addWidget(lblFilter);
    filter->addWidget(edFilter);
    controls->addLayout(filter);
    controls->addWidget(btnExport);
    controls->addStretch();
    auto* layout = new QVBoxLayout(pnlTop);
    layout->setContentsMargins(8, 4, 8, 2);
    layout->setSpacing(4);
    layout->addLayout(controls);
    layout->addWidget(lblInfo);
}

void TfrmCheckBase::BuildFindingsList() {
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);

    lvFindings = new QTableView(splitter);
    lvFindings->setModel(FModel);
    lvFindings->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFindings->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFindings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFindings->setShowGrid(false);
    lvFindings->setWordWrap(false);
    lvFindings->setContextMenuPolicy(Qt::CustomContextMenu);
    lvFindings->verticalHeader()->hide();
    // Fixed row heights: the view never has to measure rows it does not show.
    lvFindings->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvFindings->verticalHeader()->setDefaultSectionSize(lvFindings->fontMetrics().height() + 6);
    QHeaderView* header = lvFindings->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(FSortColumn, Qt::AscendingOrder);
    for (int column = 0; column < ListColumnCount; ++column)
        header->resizeSection(column, ColumnWidths[column]);
    connect(header, &QHeaderView::sectionClicked, this, &TfrmCheckBase::lvFindingsColumnClick);
    connect(lvFindings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmCheckBase::lvFindingsSelectItem);
    connect(lvFindings, &QTableView::doubleClicked, this, &TfrmCheckBase::miOpenFileClick);
    connect(lvFindings, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pmFindingsPopup();
        pmFindings->popup(lvFindings->viewport()->mapToGlobal(pos));
    });

    memoDetails = new QPlainTextEdit(splitter);
    memoDetails->setReadOnly(true);
    memoDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = memoDetails->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    memoDetails->setPalette(palette);

    splitter->addWidget(lvFindings);
    splitter->addWidget(memoDetails);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({400, 64});
}

void TfrmCheckBase::BuildProgressPanel() {
    pnlProgress = new QWidget(this);
    pnlProgress->setFixedHeight(25);
    progressBar = new QProgressBar(pnlProgress);
    progressBar->setFixedHeight(16);
    progressBar->setTextVisible(false);
    btnCancel = new QPushButton("Cancel", pnlProgress);
    btnCancel->setFixedSize(84, 22);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCheckBase::btnCancelClick);
    auto* layout = new QHBoxLayout(pnlProgress);
    layout->setContentsMargins(8, 1, 8, 1);
    layout->addWidget(progressBar, 1);
    layout->addWidget(btnCancel);
    pnlProgress->hide();
}

void TfrmCheckBase::BuildPopupMenu() {
    pmFindings = new QMenu(this);
    miOpenFile = pmFindings->addAction("Open file", this, &TfrmCheckBase::miOpenFileClick);
    miIgnoreFile =
        pmFindings->addAction("Ignore this file", this, &TfrmCheckBase::miIgnoreFileClick);
    miIgnoreFolder = pmFindings->addMenu("Ignore folder (with subfolders)");
    miCopyRow = pmFindings->addAction("Copy", this, &TfrmCheckBase::miCopyRowClick);
}

// ---- project and run ----

void TfrmCheckBase::SetProject(const std::string& path, const std::vector<std::string>& files,
                               const TFindingList& collected) {
    FProjectPath = path;
    FFiles = &files;
    FBaseDir = DirExists(path) ? IncludeTrailingSlash(path) : FolderOf(path);
    // The shown list points into FCollected, so it is emptied before FCollected changes.
    DropShown();
    FCollected.clear();
    for (int i = 0; i < collected.Count(); ++i)
        FCollected.push_back(collected.Items(i));
    ClearResults();
}

void TfrmCheckBase::DropShown() {
    FModel->BeginReset();
    FVisible.clear();
    FModel->EndReset();
    FKeys.clear();
    FOrder.clear();
}

void TfrmCheckBase::ClearResults() {
    DropShown();
    FChecker->Findings.Clear();
    ApplyFilter();
}

void TfrmCheckBase::RunCheck() {
    if (FRunning)
        return;
    if (FProjectPath.empty()) {
        QMessageBox::information(this, ToQt(CheckName()), "Open a project or folder first.");
        return;
    }
    if (!CheckEnabled()) {
        QMessageBox::information(this, ToQt(CheckName()), "This check is disabled in Settings.");
        return;
    }
    // The run begins by clearing the findings that the shown list points at.
    DropShown();
    memoDetails->clear();

    const auto started = std::chrono::steady_clock::now();
    try {
        SetRunning(true);
        const TBusyCursor busy;
        FChecker->Run(*FFiles, CheckKind() == TCheckKind::TabOrder,
                      CheckKind() == TCheckKind::Spelling,
                      [this](const std::string& msg, int current, int total, bool& cancel) {
                          Progress(msg, current, total, cancel);
                      });
    } catch (const std::exception& error) {
        SetRunning(false);
        QMessageBox::critical(this, "Quillmark", ToQt(std::string(error.what())));
        return;
    }
    SetRunning(false);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    LogLine(Format("%s: checked %d files in %d ms, %d findings", CheckName().c_str(),
                   static_cast<int>(FFiles->size()), static_cast<int>(elapsed.count()),
                   FChecker->Findings.Count()));
    ApplyFilter();
    UpdateInfo();
}

void TfrmCheckBase::SetRunning(bool value) {
    FRunning = value;
    pnlProgress->setVisible(value);
    btnRun->setEnabled(!value);
    if (!value)
        FCancelRequested = false;
    if (OnStateChanged)
        OnStateChanged(this);
}

void TfrmCheckBase::Progress(const std::string& msg, int current, int total, bool& cancel) {
    progressBar->setMaximum(total);
    progressBar->setValue(current);
    lblInfo->setText(ToQt(msg));
    QCoreApplication::processEvents();
    cancel = FCancelRequested;
}

void TfrmCheckBase::btnRunClick() {
    RunCheck();
}

void TfrmCheckBase::btnCancelClick() {
    FCancelRequested = true;
}

// ---- shown list ----

namespace {
// Ranks a text field of every finding so that comparing ranks compares the texts with ASCII
// letters folded; equal texts share a rank. Distinct texts are few in practice (many findings
// per file, repeated messages), so only those are sorted.
template <typename TKeys>
void AssignRanks(std::vector<TKeys>& keys, std::string TFinding::*field, int TKeys::*rank) {
    std::unordered_map<std::string, int> ranks;
    std::vector<std::string> folded;
    folded.reserve(keys.size());
    for (const TKeys& key : keys) {
        folded.push_back(AsciiUpper(key.Finding->*field));
        ranks.emplace(folded.back(), 0);
    }
    std::vector<const std::string*> distinct;
    distinct.reserve(ranks.size());
    for (const auto& entry : ranks)
        distinct.push_back(&entry.first);
    std::sort(distinct.begin(), distinct.end(),
              [](const std::string* a, const std::string* b) { return *a < *b; });
    for (size_t i = 0; i < distinct.size(); ++i)
        ranks[*distinct[i]] = static_cast<int>(i);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i].*rank = ranks[folded[i]];
}
} // namespace

void TfrmCheckBase::UpdateKeys() {
    const TFindingList& findings = FChecker->Findings;
    // A run only appends between two files, so a changed count is the one sign of new findings.
    if (FKeys.size() == FCollected.size() + static_cast<size_t>(findings.Count()))
        return;
    FKeys.clear();
    FOrder.clear();
    auto add = [this](const TFinding& finding) {
        FKeys.push_back({&finding, finding.Severity, finding.Line, 0, 0, 0,
                         AsciiUpper(RelativePath(finding.FileName) + " " + finding.Context + " " +
                                    finding.Message)});
    };
    for (const TFinding& finding : FCollected)
        add(finding);
    for (int i = 0; i < findings.Count(); ++i)
        add(findings.Items(i));
    AssignRanks(FKeys, &TFinding::FileName, &TFindingKeys::FileRank);
    AssignRanks(FKeys, &TFinding::Context, &TFindingKeys::ContextRank);
    AssignRanks(FKeys, &TFinding::Message, &TFindingKeys::MessageRank);
}

int TfrmCheckBase::SortKey(const TFindingKeys& keys) const {
    switch (FSortColumn) {
    case lcSeverity:
        return keys.Severity;
    case lcFile:
        return keys.FileRank;
    case lcLine:
        return keys.Line;
    case lcContext:
        return keys.ContextRank;
    default:
        return keys.MessageRank;
    }
}

void TfrmCheckBase::UpdateOrder() {
    if (FOrder.size() == FKeys.size())
        return;
    // By the sort column, then file, then line, all reversed when descending. Findings equal in
    // all three keep their order (collected ones first, then the runner's) in both directions.
    // The keys are copied side by side so that sorting touches no finding.
    struct TSortRecord {
        int Column, File, Line, Index;
        auto operator<=>(const TSortRecord&) const = default;
    };
    const int sign = FSortDescending ? -1 : 1;
    std::vector<TSortRecord> records(FKeys.size());
    for (size_t i = 0; i < FKeys.size(); ++i) {
        const TFindingKeys& keys = FKeys[i];
        records[i] = {sign * SortKey(keys), sign * keys.FileRank, sign * keys.Line,
                      static_cast<int>(i)};
    }
    std::sort(records.begin(), records.end());
    FOrder.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        FOrder[i] = records[i].Index;
}

bool TfrmCheckBase::IsShown(const TFindingKeys& keys, const std::string& filter, bool showInfo,
                            bool anyIgnoredPath) const {
    if (keys.Severity == fsInfo && !showInfo)
        return false;
    if (!filter.empty() && keys.SearchText.find(filter) == std::string::npos)
        return false;
    const TFinding& finding = *keys.Finding;
    if (anyIgnoredPath && !finding.FileName.empty() &&
        AppSettings.general.IsIgnored(finding.FileName))
        return false;
    return AcceptFinding(finding);
}

void TfrmCheckBase::ApplyFilter() {
    const std::string filter = AsciiUpper(TrimControl(edFilter->text().toStdString()));
    const bool showInfo = chbShowInfo->isChecked();
    const bool anyIgnoredPath = !AppSettings.general.ignoredPaths.empty();
    PrepareFilter();
    FModel->BeginReset();
    FVisible.clear();
    UpdateKeys();
    UpdateOrder();
    for (int index : FOrder) {
        const TFindingKeys& keys = FKeys[static_cast<size_t>(index)];
        if (IsShown(keys, filter, showInfo, anyIgnoredPath))
            FVisible.push_back(keys.Finding);
    }
    FModel->EndReset();
    memoDetails->clear();
    if (OnStateChanged)
        OnStateChanged(this);
}

void TfrmCheckBase::lvFindingsColumnClick(int column) {
    if (column == FSortColumn) {
        FSortDescending = !FSortDescending;
    } else {
        FSortColumn = column;
        FSortDescending = false;
    }
    FOrder.clear();
    lvFindings->horizontalHeader()->setSortIndicator(
        FSortColumn, FSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    ApplyFilter();
}

const TFinding* TfrmCheckBase::ShownFinding(int row) const {
    if (row < 0 || row >= ShownCount())
        return nullptr;
    return FVisible[static_cast<size_t>(row)];
}

std::string TfrmCheckBase::RelativePath(const std::string& path) const {
    if (!FBaseDir.empty() && path.starts_with(FBaseDir))
        return path.substr(FBaseDir.size());
    return path;
}

// ---- selection and details ----

const TFinding* TfrmCheckBase::SelectedFinding() const {
    const QModelIndexList rows = lvFindings->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : ShownFinding(rows.first().row());
}

void TfrmCheckBase::lvFindingsSelectItem() {
    memoDetails->clear();
    if (const TFinding* finding = SelectedFinding()) {
        ShowDetails(*finding);
        // Appending scrolls to the end; the first lines matter most.
        memoDetails->moveCursor(QTextCursor::Start);
    }
}

void TfrmCheckBase::AddDetailsLine(const std::string& line) {
    memoDetails->appendPlainText(ToQt(line));
}

void TfrmCheckBase::ShowDetails(const TFinding& finding) {
    AddDetailsLine(Format("%s(%d)", finding.FileName.c_str(), finding.Line));
    AddDetailsLine(finding.Message);
    if (!finding.Details.empty())
        AddDetailsLine(finding.Details);
}

bool TfrmCheckBase::AcceptFinding(const TFinding&) const {
    return true;
}

// ---- popup menu ----

void TfrmCheckBase::UpdatePopup(const TFinding*) {}

void TfrmCheckBase::pmFindingsPopup() {
    const TFinding* finding = SelectedFinding();
    const bool hasFile = finding && !finding->FileName.empty();
    miOpenFile->setEnabled(hasFile);
    miIgnoreFile->setEnabled(hasFile);
    miCopyRow->setEnabled(finding != nullptr);
    BuildIgnoreFolderMenu(finding);
    UpdatePopup(finding);
}

void TfrmCheckBase::BuildIgnoreFolderMenu(const TFinding* finding) {
    miIgnoreFolder->clear();
    miIgnoreFolder->setEnabled(false);
    if (!finding || finding->FileName.empty() || FBaseDir.empty())
        return;
    for (std::string folder = FolderOf(finding->FileName);
         FBaseDir.size() < folder.size() && folder.starts_with(FBaseDir);
         folder = ParentFolder(folder)) {
        miIgnoreFolder->addAction(ToQt(DoubleAmpersands(RelativePath(folder))), this,
                                  [this, folder] { IgnoreFolderClick(folder); });
    }
    miIgnoreFolder->setEnabled(!miIgnoreFolder->isEmpty());
}

void TfrmCheckBase::AddIgnoredPath(const std::string& path) {
    AppSettings.general.ignoredPaths.push_back(path);
    SaveSettings(this);
    if (OnIgnoreListChanged)
        OnIgnoreListChanged(this);
}

void TfrmCheckBase::miOpenFileClick() {
    const TFinding* finding = SelectedFinding();
    if (finding && !finding->FileName.empty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(finding->FileName)));
}

void TfrmCheckBase::miIgnoreFileClick() {
    const TFinding* finding = SelectedFinding();
    if (finding && !finding->FileName.empty())
        AddIgnoredPath(finding->FileName);
}

void TfrmCheckBase::IgnoreFolderClick(const std::string& folder) {
    AddIgnoredPath(folder);
}

void TfrmCheckBase::miCopyRowClick() {
    const TFinding* finding = SelectedFinding();
    if (!finding)
        return;
    QGuiApplication::clipboard()->setText(
        ToQt(Format("%s(%d): [%s] %s: %s", finding->FileName.c_str(), finding->Line,
                    std::string(CategoryNames[finding->Category]).c_str(), finding->Context.c_str(),
                    finding->Message.c_str())));
}

// ---- export ----

std::string TfrmCheckBase::CsvQuote(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        result += c;
        if (c == '"')
            result += '"';
    }
    return result + "\"";
}

void TfrmCheckBase::ExportCsv(const std::string& fileName) const {
    std::string csv = "Severity,File,Line,Context,Message\n";
    for (const TFinding* finding : FVisible) {
        csv += CsvQuote(SeverityNames[finding->Severity]) + "," +
               CsvQuote(RelativePath(finding->FileName)) + "," + std::to_string(finding->Line) +
               "," + CsvQuote(finding->Context) + "," + CsvQuote(finding->Message) + "\n";
    }
    WriteFileAtomic(fileName, csv);
}

void TfrmCheckBase::btnExportClick() {
    if (FVisible.empty()) {
        QMessageBox::information(this, "Export", "Nothing to export.");
        return;
    }
    QFileDialog sdExport(this, "Export results", QString(), "CSV files (*.csv);;All files (*)");
    sdExport.setAcceptMode(QFileDialog::AcceptSave);
    sdExport.setDefaultSuffix("csv");
    sdExport.setOption(QFileDialog::DontConfirmOverwrite);
    if (sdExport.exec() != QDialog::Accepted || sdExport.selectedFiles().isEmpty())
        return;
    try {
        ExportCsv(sdExport.selectedFiles().first().toStdString());
    } catch (const EInOutError& error) {
        QMessageBox::critical(this, "Export", ToQt(std::string(error.what())));
    }
}
