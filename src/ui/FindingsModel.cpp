#include "ui/FindingsModel.h"

#include "core/TextUtil.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QStyle>
#include <algorithm>

namespace {
QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}
QString ToQt(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

const char* const ColumnTitles[ListColumnCount] = {"Severity", "File", "Line", "Context",
                                                   "Message"};
} // namespace

// ---- text ranks ----

int TFindingsModel::TTextRanks::Add(const std::string& text) {
    const auto [entry, added] = FIds.try_emplace(AsciiUpper(text), static_cast<int>(FIds.size()));
    if (added)
        FTexts.push_back(&entry->first);
    return entry->second;
}

void TFindingsModel::TTextRanks::UpdateRanks() {
    if (FRanks.size() == FTexts.size())
        return;
    std::vector<int> byText(FTexts.size());
    for (size_t id = 0; id < byText.size(); ++id)
        byText[id] = static_cast<int>(id);
    std::sort(byText.begin(), byText.end(), [this](int a, int b) {
        return *FTexts[static_cast<size_t>(a)] < *FTexts[static_cast<size_t>(b)];
    });
    FRanks.resize(FTexts.size());
    for (size_t place = 0; place < byText.size(); ++place)
        FRanks[static_cast<size_t>(byText[place])] = static_cast<int>(place);
}

void TFindingsModel::TTextRanks::Clear() {
    FIds.clear();
    FTexts.clear();
    FRanks.clear();
}

// ---- the list view's side ----

TFindingsModel::TFindingsModel(QObject* parent) : QAbstractTableModel(parent) {}

TFindingsModel::~TFindingsModel() = default;

int TFindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ShownCount();
}

int TFindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ListColumnCount;
}

QVariant TFindingsModel::data(const QModelIndex& index, int role) const {
    const TFinding* finding = ShownFinding(index.row());
    if (!finding)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(*finding, index.column());
    case Qt::ToolTipRole:
        // Cells are cut to their column; the tip holds what was cut, the full path included.
        return index.column() == lcFile ? ToQt(finding->FileName)
                                        : CellText(*finding, index.column());
    case Qt::DecorationRole:
        return index.column() == lcSeverity ? SeverityIcon(finding->Severity) : QVariant();
    case Qt::ForegroundRole:
        return index.column() == lcSeverity ? SeverityColour(finding->Severity) : QVariant();
    default:
        return {};
    }
}

QString TFindingsModel::CellText(const TFinding& finding, int column) const {
    switch (column) {
    case lcSeverity:
        return ToQt(SeverityNames[finding.Severity]);
    case lcFile:
        return ToQt(RelativePath(finding.FileName));
    case lcLine:
        return finding.Line < 1 ? QString() : QString::number(finding.Line);
    case lcContext:
        return ToQt(finding.Context);
    case lcMessage:
        return ToQt(finding.Message);
    default:
        return {};
    }
}

QVariant TFindingsModel::SeverityIcon(TFindingSeverity severity) {
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_MessageBoxCritical};
    return QApplication::style()->standardIcon(pixmaps[severity]);
}

// Information keeps the text colour of the theme.
QVariant TFindingsModel::SeverityColour(TFindingSeverity severity) {
    switch (severity) {
    case fsError:
        return QBrush(QColor(0xC0, 0x10, 0x10));
    case fsWarning:
        return QBrush(QColor(0xA0, 0x58, 0x00));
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

int TFindingsModel::CountShown(const TFindingPredicate& test) const {
    return static_cast<int>(std::ranges::count_if(
        FShown, [this, &test](int index) { return test(FFindings[static_cast<size_t>(index)]); }));
}

const TFinding* TFindingsModel::ShownFinding(int row) const {
    if (row < 0 || row >= ShownCount())
        return nullptr;
    return &FFindings[static_cast<size_t>(FShown[static_cast<size_t>(row)])];
}

// ---- paths ----

void TFindingsModel::SetBaseFolder(std::string folder) {
    beginResetModel();
    FBaseFolder = std::move(folder);
    FSearchTexts.clear();
    for (size_t i = 0; i < FFindings.size(); ++i)
        AddSearchText(FFindings[i], FKeys[i]);
    UpdatePasses(0);
    UpdateShown();
    endResetModel();
}

std::string TFindingsModel::RelativePath(const std::string& path) const {
    if (FBaseFolder.empty())
        return path;
    if (path.starts_with(FBaseFolder))
        return path.substr(FBaseFolder.size());
    if (!path.starts_with('/') || !FBaseFolder.starts_with('/'))
        return path;
    // Up from the base folder to the deepest folder the two share, then down to the file.
    size_t shared = 0;
    for (size_t i = 0; i < path.size() && i < FBaseFolder.size() && path[i] == FBaseFolder[i]; ++i)
        if (path[i] == '/')
            shared = i + 1;
    std::string relative;
    for (size_t i = shared; i < FBaseFolder.size(); ++i)
        if (FBaseFolder[i] == '/')
            relative += "../";
    return relative + path.substr(shared);
}

// ---- findings ----

void TFindingsModel::Clear() {
    beginResetModel();
    FFindings.clear();
    FKeys.clear();
    FSearchTexts.clear();
    FFileTexts.Clear();
    FContextTexts.Clear();
    FMessageTexts.Clear();
    FOrder.clear();
    FShown.clear();
    endResetModel();
}

void TFindingsModel::Append(std::vector<TFinding> batch) {
    if (batch.empty())
        return;
    beginResetModel();
    const size_t first = FFindings.size();
    for (TFinding& finding : batch) {
        FFindings.push_back(std::move(finding));
        FKeys.push_back(MakeKeys(FFindings.back()));
    }
    UpdatePasses(first);
    UpdateRanks();
    MergeIntoOrder(first);
    UpdateShown();
    endResetModel();
}

TFindingsModel::TFindingKeys TFindingsModel::MakeKeys(const TFinding& finding) {
    TFindingKeys keys{finding.Severity,
                      finding.Line,
                      FFileTexts.Add(finding.FileName),
                      FContextTexts.Add(finding.Context),
                      FMessageTexts.Add(finding.Message),
                      0,
                      0};
    AddSearchText(finding, keys);
    return keys;
}

void TFindingsModel::AddSearchText(const TFinding& finding, TFindingKeys& keys) {
    keys.SearchFrom = FSearchTexts.size();
    FSearchTexts +=
        AsciiUpper(RelativePath(finding.FileName) + " " + finding.Context + " " + finding.Message);
    keys.SearchLength = FSearchTexts.size() - keys.SearchFrom;
}

std::string_view TFindingsModel::SearchText(const TFindingKeys& keys) const {
    return std::string_view(FSearchTexts).substr(keys.SearchFrom, keys.SearchLength);
}

void TFindingsModel::UpdateRanks() {
    FFileTexts.UpdateRanks();
    FContextTexts.UpdateRanks();
    FMessageTexts.UpdateRanks();
}

// ---- filter ----

void TFindingsModel::SetFilter(TFindingsFilter filter) {
    beginResetModel();
    FFilterText = AsciiUpper(TrimControl(filter.Text));
    FShowInfo = filter.ShowInfo;
    FIgnored = TIgnoredPaths(filter.IgnoredPaths);
    FAccept = std::move(filter.Accept);
    UpdatePasses(0);
    UpdateShown();
    endResetModel();
}

bool TFindingsModel::FilterLetsThrough(size_t index) const {
    const TFindingKeys& keys = FKeys[index];
    if (keys.Severity == fsInfo && !FShowInfo)
        return false;
    if (!FFilterText.empty() && SearchText(keys).find(FFilterText) == std::string_view::npos)
        return false;
    const TFinding& finding = FFindings[index];
    if (!finding.FileName.empty() && FIgnored.Contains(finding.FileName))
        return false;
    return !FAccept || FAccept(finding);
}

void TFindingsModel::UpdatePasses(size_t first) {
    for (size_t i = first; i < FKeys.size(); ++i)
        FKeys[i].Passes = FilterLetsThrough(i);
}

void TFindingsModel::UpdateShown() {
    FShown.clear();
    for (int index : FOrder)
        if (FKeys[static_cast<size_t>(index)].Passes)
            FShown.push_back(index);
}

// ---- order ----

void TFindingsModel::SortBy(TListColumn column) {
    SetSort(column, column == FSortColumn && !FSortDescending);
}

void TFindingsModel::SetSort(TListColumn column, bool descending) {
    beginResetModel();
    FSortColumn = column;
    FSortDescending = descending;
    SortAll();
    UpdateShown();
    endResetModel();
}

// By the sort column, then file, then line, all reversed when descending; the index keeps
// findings equal in all three in the order in which they came.
TFindingsModel::TSortRecord TFindingsModel::SortRecordOf(int index) const {
    const TFindingKeys& keys = FKeys[static_cast<size_t>(index)];
    const int file = FFileTexts.Rank(keys.File);
    int64_t column = 0;
    switch (FSortColumn) {
    case lcSeverity:
        // Errors first: the worst is what a first look is for.
        column = -keys.Severity;
        break;
    case lcFile:
        column = file;
        break;
    case lcLine:
        column = keys.Line;
        break;
    case lcContext:
        column = FContextTexts.Rank(keys.Context);
        break;
    default:
        column = FMessageTexts.Rank(keys.Message);
        break;
    }
    const int sign = FSortDescending ? -1 : 1;
    return {sign * column, sign * file, sign * keys.Line, index};
}

// The keys are copied side by side so that sorting touches no finding.
void TFindingsModel::SortAll() {
    std::vector<TSortRecord> records;
    records.reserve(FKeys.size());
    for (size_t i = 0; i < FKeys.size(); ++i)
        records.push_back(SortRecordOf(static_cast<int>(i)));
    std::sort(records.begin(), records.end());
    FOrder.clear();
    for (const TSortRecord& record : records)
        FOrder.push_back(record.Index);
}

// The findings before first are in order already; only the new ones are sorted, then merged in.
void TFindingsModel::MergeIntoOrder(size_t first) {
    std::vector<TSortRecord> records;
    records.reserve(FKeys.size());
    for (int index : FOrder)
        records.push_back(SortRecordOf(index));
    const auto oldCount = static_cast<std::ptrdiff_t>(records.size());
    for (size_t i = first; i < FKeys.size(); ++i)
        records.push_back(SortRecordOf(static_cast<int>(i)));
    std::sort(records.begin() + oldCount, records.end());
    std::inplace_merge(records.begin(), records.begin() + oldCount, records.end());
    FOrder.clear();
    for (const TSortRecord& record : records)
        FOrder.push_back(record.Index);
}
