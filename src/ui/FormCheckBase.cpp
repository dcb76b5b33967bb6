#include "ui/FormCheckBase.h"

#include "core/EditorCommand.h"
#include "core/FileUtil.h"
#include "core/IgnoredPaths.h"
#include "core/Log.h"
#include "core/PrintableText.h"
#include "core/Settings.h"
#include "core/TextFile.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cinttypes>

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

// The text of a 1-based line, without its line end; "" past the end.
std::string LineOfText(const std::string& text, int64_t line) {
    size_t begin = 0;
    for (int64_t i = 1; i < line && begin != std::string::npos; ++i) {
        begin = text.find('\n', begin);
        if (begin != std::string::npos)
            ++begin;
    }
    if (line < 1 || begin == std::string::npos)
        return {};
    size_t end = text.find('\n', begin);
    if (end == std::string::npos)
        end = text.size();
    if (end > begin && text[end - 1] == '\r')
        --end;
    return text.substr(begin, end - begin);
}

std::string TrimmedLower(const std::string& text) {
    return AsciiLower(TrimControl(text));
}

bool OpensObject(const std::string& trimmedLower) {
    return trimmedLower.starts_with("object ") || trimmedLower.starts_with("inherited ") ||
           trimmedLower.starts_with("inline ");
}

// A TabOrder finding names a control by its "object" line; what the user wants to see is the
// control's TabOrder property, which comes before its end and its children.
int64_t TabOrderPropertyLine(const std::string& text, int64_t objectLine) {
    if (!OpensObject(TrimmedLower(LineOfText(text, objectLine))))
        return objectLine;
    for (int64_t line = objectLine + 1;; ++line) {
        const std::string trimmed = TrimmedLower(LineOfText(text, line));
        if (trimmed.empty() || trimmed == "end" || OpensObject(trimmed))
            return objectLine;
        if (trimmed.starts_with("taborder ") || trimmed.starts_with("taborder="))
            return line;
    }
}

std::string Plural(int count, const char* noun) {
    return Format("%d %s%s", count, noun, count == 1 ? "" : "s");
}

// How a finding reads on the clipboard: where it is, when it is anywhere, then what it is.
std::string CopyText(const TFinding& finding) {
    std::string place;
    if (!finding.FileName.empty())
        place = finding.FileName.Str() +
                (finding.Line > 0 ? Format("(%" PRId64 ")", finding.Line) : "") + ": ";
    return place + "[" + std::string(CategoryNames[finding.Category]) + "] " + finding.Context +
           ": " + finding.Message;
}

// Beyond this many hidden findings an ignore action asks first.
constexpr int HidingWithoutAsking = 1000;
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
    ApplyStoredLayout();
    SetupPage();
    UpdateInfo();
    ShownListChanged();
}

TCheckPageSettings& TfrmCheckBase::Layout() const {
    switch (CheckKind()) {
    case TCheckKind::Spelling:
        return AppSettings.spellingPage;
    case TCheckKind::Keys:
        return AppSettings.keysPage;
    default:
        return AppSettings.tabOrderPage;
    }
}

// The list as the user left it.
void TfrmCheckBase::ApplyStoredLayout() {
    const TCheckPageSettings stored = Layout();
    QHeaderView* header = lvFindings->horizontalHeader();
    for (int column = 0; column < ListColumnCount; ++column)
        header->resizeSection(column, stored.columnWidths[static_cast<size_t>(column)]);
    FModel->SetSort(static_cast<TListColumn>(stored.sortColumn), stored.sortDescending);
    header->setSortIndicator(stored.sortColumn,
                             stored.sortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    chbShowInfo->setChecked(stored.showInfo);
    splitter->setSizes({400, stored.detailsHeight});
}

void TfrmCheckBase::StoreLayout() {
    TCheckPageSettings& layout = Layout();
    const QHeaderView* header = lvFindings->horizontalHeader();
    for (int column = 0; column < ListColumnCount; ++column)
        layout.columnWidths[static_cast<size_t>(column)] = std::max(header->sectionSize(column), 1);
    layout.sortColumn = FModel->SortColumn();
    layout.sortDescending = FModel->SortDescending();
    layout.showInfo = chbShowInfo->isChecked();
    // A splitter that was never laid out has no sizes worth keeping.
    if (splitter->isVisible())
        layout.detailsHeight = splitter->sizes().value(1);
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
    // Keeps its size, so that it stays beside its box however wide the page is.
    lblFilter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edFilter = new QLineEdit(pnlTop);
    lblFilter->setBuddy(edFilter);
    edFilter->setFixedWidth(220);
    connect(edFilter, &QLineEdit::textChanged, this, &TfrmCheckBase::ApplyFilter);
    btnExport = new QPushButton("Export CSV...", pnlTop);
    btnExport->setFixedSize(110, 25);
    connect(btnExport, &QPushButton::clicked, this, &TfrmCheckBase::btnExportClick);
    lblInfo = new QLabel(pnlTop);
    // A long line (a project's settings files, a file being checked) is cut, rather than
    // making the window wider.
    lblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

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
    FInfoRow = new QHBoxLayout;
    FInfoRow->setSpacing(16);
    FInfoRow->addWidget(lblInfo, 1);
    layout->addLayout(FInfoRow);
}

void TfrmCheckBase::AddInfoRowControl(QWidget* control) {
    FInfoRow->addWidget(control);
}

void TfrmCheckBase::BuildFindingsList() {
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);

    lvFindings = new QTableView(splitter);
    lvFindings->setModel(FModel);
    lvFindings->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFindings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFindings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFindings->setShowGrid(false);
    lvFindings->setWordWrap(false);
    // Tab moves on to the next control; the arrow keys move between findings.
    lvFindings->setTabKeyNavigation(false);
    // Paths differ at their ends: the middle goes first.
    lvFindings->setTextElideMode(Qt::ElideMiddle);
    lvFindings->installEventFilter(this);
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
    connect(header, &QHeaderView::sectionClicked, this, &TfrmCheckBase::lvFindingsColumnClick);
    connect(lvFindings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmCheckBase::lvFindingsSelectItem);
    connect(lvFindings, &QTableView::doubleClicked, this, &TfrmCheckBase::miOpenFileClick);
    connect(lvFindings, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pmFindingsPopup();
        pmFindings->popup(lvFindings->viewport()->mapToGlobal(pos));
    });

    lblEmpty = new QLabel(lvFindings->viewport());
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->setWordWrap(true);
    lblEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* emptyLayout = new QVBoxLayout(lvFindings->viewport());
    emptyLayout->addWidget(lblEmpty);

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
}

void TfrmCheckBase::BuildProgressPanel() {
    pnlProgress = new QWidget(this);
    pnlProgress->setFixedHeight(25);
    progressBar = new QProgressBar(pnlProgress);
    progressBar->setFixedHeight(16);
    progressBar->setTextVisible(false);
    btnCancel = new QPushButton("Cancel", pnlProgress);
    btnCancel->setFixedSize(84, 22);
    // Only the page on screen shows its button, so Esc cancels the run from either page.
    btnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    btnCancel->setToolTip("Cancel the run (Esc)");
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
    // Shown in the menu; the list's own key handling does the work.
    miCopyRow->setShortcut(QKeySequence::Copy);
    miCopyRow->setShortcutContext(Qt::WidgetShortcut);
}

// ---- project and run ----

void TfrmCheckBase::SetProject(const std::string& path, const std::vector<std::string>& files,
                               const TFindingList& collected) {
    FProjectPath = path;
    ReloadProject();
    FFiles = &files;
    FCollected = CopyOf(collected);
    FProjectFiles = std::unordered_set<std::string>(files.begin(), files.end());
    FListState = TListState::NotRun;
    FModel->Clear();
    FModel->SetBaseFolder(DirExists(path) ? IncludeTrailingSlash(path) : FolderOf(path));
    ClearResults();
    UpdateInfo();
}

void TfrmCheckBase::ReloadProject() {
    FProject = LoadProjectSettings(FProjectPath, AppSettings.general.fallbackCodepage);
}

void TfrmCheckBase::ClearResults() {
    FModel->Clear();
    FModel->Append(FCollected);
    FModel->Append(FProject.Findings);
    ApplyFilter();
}

void TfrmCheckBase::RunCheck() {
    if (FWorker->Running() || !ReadyToRun())
        return;
    std::vector<TCheckJob> jobs;
    jobs.push_back(MakeJob());
    FWorker->Start(std::move(jobs));
}

std::string TfrmCheckBase::NotReadyReason() const {
    if (FProjectPath.empty())
        return "Open a project or folder first.";
    if (!CheckEnabled())
        return "This check is disabled in Settings.";
    return {};
}

// Said on the page, not in a box: a box for every press of a key is one too many.
bool TfrmCheckBase::ReadyToRun() {
    const std::string reason = NotReadyReason();
    if (!reason.empty())
        lblInfo->setText(ToQt(reason));
    return reason.empty();
}

TCheckJob TfrmCheckBase::MakeJob() {
    // The files may have changed since the project was opened, by hand or by a pull.
    ReloadProject();
    TCheckConfig config = MakeProjectCheckConfig(AppSettings, FProject);
    config.DoTabOrder = CheckKind() == TCheckKind::TabOrder;
    config.DoSpelling = CheckKind() == TCheckKind::Spelling;
    config.DoKeys = CheckKind() == TCheckKind::Keys;
    auto runner = std::make_shared<TCheckRunner>(std::move(config), Lexicons());
    SetRunning(true);
    FCheckStarted = false;
    FListState = TListState::Running;
    progressBar->setValue(0);
    lblInfo->setText("Waiting for the check before this one");
    return {CheckKind(), runner, *FFiles, std::exchange(FRunner, runner)};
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
    // A progress bar paints itself at once when its value changes, and with it everything else
    // waiting to be painted, a list just refilled included; with its updates off for the change
    // it waits its turn like any other widget.
    progressBar->setUpdatesEnabled(false);
    progressBar->setValue(done);
    progressBar->setUpdatesEnabled(true);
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
        FListState = TListState::Cancelled;
        FRunSummary = partial;
        ShownListChanged();
        return;
    }
    FListState = TListState::Checked;
    FRunSummary = "No findings in " + Plural(total, "file");
    ShownListChanged();
    LogLine(Format("%s: checked %d files in %d ms, %d findings", CheckName().c_str(), total,
                   static_cast<int>(outcome.Milliseconds), outcome.Findings));
    for (const std::string& line : outcome.Totals.SpellingLines())
        LogLine(CheckName() + ": " + line);
    UpdateInfo();
}

void TfrmCheckBase::RunFinished(bool cancelled) {
    if (!FRunning)
        return;
    // A check the cancel kept from starting still shows its last list, and says so.
    if (!FCheckStarted) {
        FListState = TListState::NotRun;
        if (cancelled) {
            lblInfo->setText("Cancelled before this check started: the list is from its last run");
            LogLine(CheckName() + ": cancelled before it started");
        } else
            UpdateInfo();
    }
    SetRunning(false);
}

void TfrmCheckBase::SetRunning(bool value) {
    FRunning = value;
    pnlProgress->setVisible(value);
    btnRun->setEnabled(!value);
    ShownListChanged();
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

std::shared_ptr<TLexiconCache> TfrmCheckBase::Lexicons() const {
    return nullptr;
}

void TfrmCheckBase::lvFindingsColumnClick(int column) {
    FModel->SortBy(static_cast<TListColumn>(column));
    lvFindings->horizontalHeader()->setSortIndicator(
        FModel->SortColumn(), FModel->SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    ShownListChanged();
}

void TfrmCheckBase::ShownListChanged() {
    memoDetails->clear();
    const std::string empty = EmptyListText();
    lblEmpty->setText(ToQt(empty));
    lblEmpty->setVisible(!empty.empty());
    if (OnStateChanged)
        OnStateChanged(this);
}

std::string TfrmCheckBase::EmptyListText() const {
    if (FModel->ShownCount() > 0)
        return {};
    if (FModel->FindingCount() > 0)
        return Format("0 of %d shown", FModel->FindingCount());
    switch (FListState) {
    case TListState::NoProject:
        return "Open a project or folder first.";
    case TListState::Running:
        return "Checking...";
    case TListState::Checked:
    case TListState::Cancelled:
        return FRunSummary;
    case TListState::NotRun:
        break;
    }
    if (FFiles && FFiles->empty())
        return "No sources or forms found in " + PrintableText(FProjectPath);
    return CheckEnabled() ? "Press F5 to run the check" : "This check is disabled in Settings.";
}

void TfrmCheckBase::FocusFilter() {
    edFilter->setFocus(Qt::ShortcutFocusReason);
    edFilter->selectAll();
}

void TfrmCheckBase::GoToFinding(int step) {
    const int rows = FModel->ShownCount();
    if (rows == 0)
        return;
    const int current = lvFindings->currentIndex().row();
    const int row =
        current < 0 ? (step > 0 ? 0 : rows - 1) : std::clamp(current + step, 0, rows - 1);
    const QModelIndex index = FModel->index(row, 0);
    // Explicit, so that the Shift of Shift+F8 does not extend the selection.
    lvFindings->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    lvFindings->scrollTo(index);
}

// ---- selection and details ----

const TFinding* TfrmCheckBase::SelectedFinding() const {
    const QItemSelectionModel* selection = lvFindings->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row()))
        return FModel->ShownFinding(current.row());
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? nullptr : FModel->ShownFinding(rows.first().row());
}

std::vector<const TFinding*> TfrmCheckBase::SelectedFindings() const {
    QModelIndexList rows = lvFindings->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<const TFinding*> findings;
    for (const QModelIndex& row : rows)
        if (const TFinding* finding = FModel->ShownFinding(row.row()))
            findings.push_back(finding);
    return findings;
}

bool TfrmCheckBase::IsProjectFile(const std::string& fileName) const {
    return FProjectFiles.contains(fileName);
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
    AddDetailsLine(Format("%s(%" PRId64 ")", finding.FileName.c_str(), finding.Line));
    AddDetailsLine(finding.Message);
    if (!finding.Details.empty())
        AddDetailsLine(finding.Details);
    ShowSourceLine(finding);
}

// The finding's line as the file holds it now, its word marked wherever it occurs.
void TfrmCheckBase::ShowSourceLine(const TFinding& finding) {
    if (finding.Line < 1 || !IsProjectFile(finding.FileName))
        return;
    std::string file;
    try {
        file = ReadTextFile(finding.FileName, AppSettings.general.fallbackCodepage);
    } catch (const EInOutError&) {
        return;
    }
    // Duplicates and visual order (warnings) name a control; a gap (information) names the
    // container, whose own TabOrder says nothing about its children.
    const bool namesControl = finding.Category == fcTabOrder && finding.Severity == fsWarning;
    const int64_t number = namesControl ? TabOrderPropertyLine(file, finding.Line) : finding.Line;
    const std::string text = LineOfText(file, number);
    const QString prefix = QString("%1: ").arg(number);
    const QString line = ToQt(text);
    memoDetails->appendPlainText(prefix + line);
    if (finding.Word.empty())
        return;
    QTextCharFormat marked;
    marked.setBackground(QColor(0xFF, 0xE0, 0x60));
    marked.setForeground(QColor(Qt::black));
    QList<QTextEdit::ExtraSelection> selections;
    const QTextBlock block = memoDetails->document()->lastBlock();
    const QString word = ToQt(finding.Word);
    for (qsizetype at = line.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(word, at + word.size(), Qt::CaseInsensitive)) {
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + static_cast<int>(prefix.size() + at));
        cursor.setPosition(cursor.position() + static_cast<int>(word.size()),
                           QTextCursor::KeepAnchor);
        selections.append({cursor, marked});
    }
    memoDetails->setExtraSelections(selections);
}

// ---- popup menu ----

void TfrmCheckBase::UpdatePopup(const TFinding*) {}

void TfrmCheckBase::pmFindingsPopup() {
    const TFinding* finding = SelectedFinding();
    miOpenFile->setEnabled(finding && !finding->FileName.empty());
    // A finding about the project itself, such as an entry naming no file, is not a file to
    // leave out: ignoring the project file would hide every such finding.
    miIgnoreFile->setEnabled(finding && IsProjectFile(finding->FileName));
    miCopyRow->setEnabled(finding != nullptr);
    BuildIgnoreFolderMenu(finding);
    UpdatePopup(finding);
}

void TfrmCheckBase::BuildIgnoreFolderMenu(const TFinding* finding) {
    miIgnoreFolder->clear();
    miIgnoreFolder->setEnabled(false);
    const std::string& base = FModel->BaseFolder();
    if (!finding || !IsProjectFile(finding->FileName) || base.empty())
        return;
    for (std::string folder = FolderOf(finding->FileName);
         base.size() < folder.size() && folder.starts_with(base); folder = ParentFolder(folder)) {
        miIgnoreFolder->addAction(ToQt(DoubleAmpersands(FModel->RelativePath(folder))), this,
                                  [this, folder] { IgnoreFolderClick(folder); });
    }
    miIgnoreFolder->setEnabled(!miIgnoreFolder->isEmpty());
}

void TfrmCheckBase::ShowPopupAtCurrentRow() {
    QAbstractItemView* view = FindingsView();
    const QModelIndex current = view->currentIndex();
    const QRect row = current.isValid() ? view->visualRect(current) : QRect();
    pmFindingsPopup();
    pmFindings->popup(
        view->viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint(0, 0)));
}

QAbstractItemView* TfrmCheckBase::FindingsView() const {
    return lvFindings;
}

bool TfrmCheckBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FindingsView() && event->type() == QEvent::KeyPress &&
        HandleListKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// The keys the list view would otherwise take for itself: it copies only the focused cell.
bool TfrmCheckBase::HandleListKey(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Copy)) {
        miCopyRowClick();
    } else if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
               key.modifiers() == Qt::NoModifier) {
        miOpenFileClick();
    } else if (key.key() == Qt::Key_Menu ||
               (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)) {
        ShowPopupAtCurrentRow();
    } else {
        return false;
    }
    return true;
}

bool TfrmCheckBase::ConfirmHiding(const TFindingPredicate& hides) {
    const int hidden = FModel->CountShown(hides);
    return hidden <= HidingWithoutAsking ||
           QMessageBox::question(this, "Ignore",
                                 ToQt(Format("This hides %d findings. Ignore them?", hidden))) ==
               QMessageBox::Yes;
}

bool TfrmCheckBase::BeginIgnoreAction(const TFindingPredicate& hides) {
    if (!ConfirmHiding(hides))
        return false;
    if (OnIgnoreListChanging)
        OnIgnoreListChanging(this);
    return true;
}

void TfrmCheckBase::AddIgnoredPath(const std::string& path) {
    if (!BeginIgnoreAction([entry = TIgnoredPaths({path})](const TFinding& finding) {
            return !finding.FileName.empty() && entry.Contains(finding.FileName);
        }))
        return;
    AppSettings.general.ignoredPaths.push_back(path);
    SaveSettings(this);
    if (OnIgnoreListChanged)
        OnIgnoreListChanged(this);
}

void TfrmCheckBase::miOpenFileClick() {
    const TFinding* finding = SelectedFinding();
    if (finding && !finding->FileName.empty())
        OpenFinding(*finding);
}

// The command is split into arguments here and started without a shell, so that nothing in a
// file name can become a command.
void TfrmCheckBase::OpenFinding(const TFinding& finding) {
    const QString path = ToQt(finding.FileName);
    const std::vector<std::string> command =
        EditorArguments(AppSettings.general.editorCommand, finding.FileName, finding.Line);
    if (command.empty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            QMessageBox::warning(this, "Open file",
                                 "No program is set up to open this file:\n" + path);
        return;
    }
    QStringList arguments;
    for (size_t i = 1; i < command.size(); ++i)
        arguments << ToQt(command[i]);
    if (!QProcess::startDetached(ToQt(command.front()), arguments))
        QMessageBox::warning(this, "Open file",
                             ToQt("Cannot start the editor \"" + command.front() +
                                  "\" (general.editorCommand in the settings file) to open:\n") +
                                 path);
}

void TfrmCheckBase::miIgnoreFileClick() {
    const TFinding* finding = SelectedFinding();
    if (finding && IsProjectFile(finding->FileName))
        AddIgnoredPath(finding->FileName);
}

void TfrmCheckBase::IgnoreFolderClick(const std::string& folder) {
    AddIgnoredPath(folder);
}

void TfrmCheckBase::miCopyRowClick() {
    std::string text;
    for (const TFinding* finding : SelectedFindings())
        text += (text.empty() ? "" : "\n") + CopyText(*finding);
    if (!text.empty())
        QGuiApplication::clipboard()->setText(ToQt(text));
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
    sdExport.selectFile(ToQt(SuggestedExportName()));
    if (sdExport.exec() != QDialog::Accepted || sdExport.selectedFiles().isEmpty())
        return;
    ExportTo(sdExport.selectedFiles().first().toStdString());
}

std::string TfrmCheckBase::SuggestedExportName() const {
    const std::string& folder = FModel->BaseFolder();
    std::string project = FProjectPath;
    while (project.size() > 1 && project.back() == '/')
        project.pop_back();
    const std::string name = ExtractFileName(project);
    const std::string stem = name.substr(0, name.size() - ExtractFileExt(name).size());
    return folder + (stem.empty() ? "findings" : stem) + "-" + CheckName() + ".csv";
}

void TfrmCheckBase::ExportTo(const std::string& fileName) {
    try {
        ExportFindingsCsv(*FModel, fileName);
    } catch (const EInOutError& error) {
        QMessageBox::critical(this, "Export", ToQt(std::string(error.what())));
    }
}
