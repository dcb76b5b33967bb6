#include "ui/WordGroupsModel.h"

#include "core/TextUtil.h"
#include "ui/FindingsModel.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {
// Group rows carry no id; a finding's row carries its group's place plus one.
constexpr quintptr GroupRowId = 0;
} // namespace

TWordGroupsModel::TWordGroupsModel(TFindingsModel& findings, QObject* parent)
    : QAbstractItemModel(parent), FFindings(findings) {
    connect(&findings, &QAbstractItemModel::modelReset, this, [this] {
        if (FActive)
            Rebuild();
    });
}

void TWordGroupsModel::SetActive(bool active) {
    if (active == FActive)
        return;
    FActive = active;
    Rebuild();
}

void TWordGroupsModel::Rebuild() {
    beginResetModel();
    FGroups.clear();
    if (FActive) {
        GroupShownFindings();
        SortGroups();
    }
    endResetModel();
}

// Most findings share their word with many others, so the word is folded once per distinct
// spelling, not once per finding.
void TWordGroupsModel::GroupShownFindings() {
    std::unordered_map<std::string, size_t> groupOfFolded;
    std::unordered_map<std::string_view, size_t> groupOfWord;
    for (int row = 0; row < FFindings.ShownCount(); ++row) {
        const std::string& word = FFindings.ShownFinding(row)->Word;
        auto known = groupOfWord.find(word);
        if (known == groupOfWord.end()) {
            std::string folded = Utf8CaseFold(word);
            const auto [group, added] = groupOfFolded.try_emplace(folded, FGroups.size());
            if (added)
                FGroups.push_back({word, std::move(folded), {}});
            known = groupOfWord.emplace(word, group->second).first;
        }
        FGroups[known->second].Rows.push_back(row);
    }
}

void TWordGroupsModel::SortGroups() {
    std::ranges::sort(FGroups, [](const TGroup& a, const TGroup& b) {
        if (a.Word.empty() != b.Word.empty())
            return b.Word.empty();
        if (a.Rows.size() != b.Rows.size())
            return a.Rows.size() > b.Rows.size();
        return a.Folded < b.Folded;
    });
}

bool TWordGroupsModel::IsGroup(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == GroupRowId;
}

const std::string& TWordGroupsModel::GroupWord(int group) const {
    return FGroups[static_cast<size_t>(group)].Word;
}

std::vector<const TFinding*> TWordGroupsModel::FindingsAt(const QModelIndex& index) const {
    std::vector<const TFinding*> findings;
    if (!index.isValid())
        return findings;
    if (IsGroup(index)) {
        for (const int row : FGroups[static_cast<size_t>(index.row())].Rows)
            findings.push_back(FFindings.ShownFinding(row));
        return findings;
    }
    const TGroup& group = FGroups[static_cast<size_t>(index.internalId() - 1)];
    findings.push_back(FFindings.ShownFinding(group.Rows[static_cast<size_t>(index.row())]));
    return findings;
}

QModelIndex TWordGroupsModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, GroupRowId);
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex TWordGroupsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || IsGroup(child))
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, GroupRowId);
}

int TWordGroupsModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return GroupCount();
    if (parent.column() != 0 || !IsGroup(parent))
        return 0;
    return static_cast<int>(FGroups[static_cast<size_t>(parent.row())].Rows.size());
}

int TWordGroupsModel::columnCount(const QModelIndex&) const {
    return ListColumnCount;
}

QString TWordGroupsModel::GroupText(const TGroup& group) const {
    const int count = static_cast<int>(group.Rows.size());
    const QString findings = count == 1 ? "1 finding" : QString("%1 findings").arg(count);
    if (group.Word.empty())
        return "Other findings (" + findings + ")";
    return QString::fromStdString(group.Word) + " (" + findings + ")";
}

QVariant TWordGroupsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (IsGroup(index)) {
        const TGroup& group = FGroups[static_cast<size_t>(index.row())];
        const bool text = role == Qt::DisplayRole || role == Qt::ToolTipRole;
        return text && index.column() == 0 ? GroupText(group) : QVariant();
    }
    const TGroup& group = FGroups[static_cast<size_t>(index.internalId() - 1)];
    const int row = group.Rows[static_cast<size_t>(index.row())];
    return FFindings.data(FFindings.index(row, index.column()), role);
}

QVariant TWordGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return FFindings.headerData(section, orientation, role);
}
