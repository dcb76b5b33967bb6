#include "ui/FormCheckBase.h"

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "project/CheckConfig.h"
#include "project/Runner.h"
#include "ui/CheckWorker.h"
#include "ui/CsvExport.h"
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

namespace {
QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}

// The same findings, for a list of their own.
std::vector<TFinding> CopyOf(const TFindingList& findings) {
    std::vector<TFinding> copy;
    copy.reserve(static_cast<size_t>(findings.Count()));
    for (int i = 0; i < findings.Count(); ++i)
        copy.push_back(findings.Items(i));
    return copy;
}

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

const int ColumnWidths[ListColumnCount] = {70, 240, 50, 180, 240};
} // namespace

// ---- TfrmCheckBase: construction ----

TfrmCheckBase::TfrmCheckBase(QWidget* parent) : QWidget(parent), FModel(new TFindingsModel(this)) {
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
    SetWorker(new TCheckWorker(this));
}

TfrmCheckBase::~TfrmCheckBase() = default;

TCheckWorker& TfrmCheckBase::Worker() const {
    return *FWorker;
}

void TfrmCheckBase::SetWorker(TCheckWorker* worker) {
    if (FWorker)
        disconnect(FWorker, nullptr, this, nullptr);
    FWorker = worker;
    connect(worker, &TCheckWorker::CheckStarted, this, &TfrmCheckBase::CheckStarted);
    connect(worker, &TCheckWorker::Progress, this, &TfrmCheckBase::CheckProgress);
    connect(worker, &TCheckWorker::FindingsArrived, this, &TfrmCheckBase::FindingsArrived);
    connect(worker, &TCheckWorker::CheckFinished, this, &TfrmCheckBase::CheckFinished);
    connect(worker, &TCheckWorker::RunFinished, this, &TfrmCheckBase::RunFinished);
}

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
    header->setSortIndicator(FModel->SortColumn(), Qt::AscendingOrder);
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
    FCollected = CopyOf(collected);
    FModel->Clear();
    FModel->SetBaseFolder(DirExists(path) ? IncludeTrailingSlash(path) : FolderOf(path));
    ClearResults();
}

void TfrmCheckBase::ClearResults() {
    FModel->Clear();
    FModel->Append(FCollected);
    ApplyFilter();
}

void TfrmCheckBase::RunCheck() {
    if (FWorker->Running() || !ReadyToRun())
        return;
    std::vector<TCheckJob> jobs;
    jobs.push_back(MakeJob());
    FWorker->Start(std::move(jobs));
}

bool TfrmCheckBase::ReadyToRun() {
    if (FProjectPath.empty()) {
        QMessageBox::information(this, ToQt(CheckName()), "Open a project or folder first.");
        return false;
    }
    if (!CheckEnabled()) {
        QMessageBox::information(this, ToQt(CheckName()), "This check is disabled in Settings.");
        return false;
    }
    return true;
}

TCheckJob TfrmCheckBase::MakeJob() {
    TCheckConfig config = MakeCheckConfig(AppSettings);
    config.DoTabOrder = CheckKind() == TCheckKind::TabOrder;
    config.DoSpelling = CheckKind() == TCheckKind::Spelling;
    FRunner = std::make_shared<TCheckRunner>(std::move(config));
    SetRunning(true);
    FCheckStarted = false;
    progressBar->setValue(0);
    lblInfo->setText("Waiting for the check before this one");
    return {CheckKind(), FRunner, *FFiles};
}

void TfrmCheckBase::CheckStarted(TCheckKind kind, int total) {
    if (kind != CheckKind())
        return;
    FCheckStarted = true;
    memoDetails->clear();
    // The collected findings head the list again; the run's follow as they come.
    ClearResults();
    progressBar->setMaximum(std::max(total, 1));
    lblInfo->setText("Checking...");
}

void TfrmCheckBase::CheckProgress(TCheckKind kind, int done, int total, const QString& file) {
    if (kind != CheckKind())
        return;
    progressBar->setValue(done);
    lblInfo->setText(QString("%1 of %2 files: %3").arg(done).arg(total).arg(file));
}

void TfrmCheckBase::FindingsArrived(TCheckKind kind, std::vector<TFinding>& batch) {
    if (kind != CheckKind())
        return;
    FModel->Append(std::move(batch));
    ShownListChanged();
}

void TfrmCheckBase::CheckFinished(const TCheckOutcome& outcome) {
    if (outcome.Kind != CheckKind())
        return;
    if (!outcome.Error.empty()) {
        lblInfo->setText(ToQt("Check failed: " + outcome.Error));
        QMessageBox::critical(this, "Quillmark", ToQt(outcome.Error));
        return;
    }
    const int total = static_cast<int>(FFiles->size());
    if (outcome.Totals.Cancelled) {
        const std::string partial =
            Format("Cancelled: findings of %d of %d files", outcome.Reported, total);
        LogLine(CheckName() + ": " + partial);
        lblInfo->setText(ToQt(partial));
        return;
    }
    LogLine(Format("%s: checked %d files in %d ms, %d findings", CheckName().c_str(), total,
                   static_cast<int>(outcome.Milliseconds), outcome.Findings));
    UpdateInfo();
}

void TfrmCheckBase::RunFinished() {
    if (!FRunning)
        return;
    SetRunning(false);
    // A check the cancel kept from starting still shows its last list.
    if (!FCheckStarted)
        UpdateInfo();
}

void TfrmCheckBase::SetRunning(bool value) {
    FRunning = value;
    pnlProgress->setVisible(value);
    btnRun->setEnabled(!value);
    if (OnStateChanged)
        OnStateChanged(this);
}

void TfrmCheckBase::btnRunClick() {
    RunCheck();
}

void TfrmCheckBase::btnCancelClick() {
    FWorker->Cancel();
}

// ---- shown list ----

void TfrmCheckBase::ApplyFilter() {
    FModel->SetFilter({edFilter->text().toStdString(), chbShowInfo->isChecked(),
                       AppSettings.general.ignoredPaths, FindingPredicate()});
    ShownListChanged();
}

TFindingPredicate TfrmCheckBase::FindingPredicate() const {
    return nullptr;
}

void TfrmCheckBase::lvFindingsColumnClick(int column) {
    FModel->SortBy(static_cast<TListColumn>(column));
    lvFindings->horizontalHeader()->setSortIndicator(
        FModel->SortColumn(), FModel->SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    ShownListChanged();
}

// The selection went with the old rows.
void TfrmCheckBase::ShownListChanged() {
    memoDetails->clear();
    if (OnStateChanged)
        OnStateChanged(this);
}

// ---- selection and details ----

const TFinding* TfrmCheckBase::SelectedFinding() const {
    const QModelIndexList rows = lvFindings->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : FModel->ShownFinding(rows.first().row());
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
    const std::string& base = FModel->BaseFolder();
    if (!finding || finding->FileName.empty() || base.empty())
        return;
    for (std::string folder = FolderOf(finding->FileName);
         base.size() < folder.size() && folder.starts_with(base); folder = ParentFolder(folder)) {
        miIgnoreFolder->addAction(ToQt(DoubleAmpersands(FModel->RelativePath(folder))), this,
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

void TfrmCheckBase::btnExportClick() {
    if (FModel->ShownCount() == 0) {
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
        ExportFindingsCsv(*FModel, sdExport.selectedFiles().first().toStdString());
    } catch (const EInOutError& error) {
        QMessageBox::critical(this, "Export", ToQt(std::string(error.what())));
    }
}
