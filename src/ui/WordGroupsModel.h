#pragma once

#include "core/Findings.h"

#include <QAbstractItemModel>
#include <string>
#include <vector>

class TFindingsModel;

// The shown findings of a findings model grouped by their word, for a tree: one row per word
// (letter case ignored, as the word lists ignore it) with its findings below it, in the list's
// order. Words found most often come first, ties in alphabetical order; the findings without a
// word form the last group. Filtering and sorting stay the findings model's: the groups are made
// afresh whenever it changes, as long as the model is active.
class TWordGroupsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TWordGroupsModel(TFindingsModel& findings, QObject* parent = nullptr);

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Inactive, it holds no group and costs nothing when the findings change.
    void SetActive(bool active);
    bool Active() const { return FActive; }
    int GroupCount() const { return static_cast<int>(FGroups.size()); }
    bool IsGroup(const QModelIndex& index) const;
    // "" for the group of findings without a word.
    const std::string& GroupWord(int group) const;
    // A group's findings, or a finding's own; in the list's order.
    std::vector<const TFinding*> FindingsAt(const QModelIndex& index) const;

private:
    struct TGroup {
        std::string Word;
        std::string Folded;
        // Rows of the findings model.
        std::vector<int> Rows;
    };

    void Rebuild();
    void GroupShownFindings();
    void SortGroups();
    QString GroupText(const TGroup& group) const;

    TFindingsModel& FFindings;
    bool FActive = false;
    std::vector<TGroup> FGroups;
};
