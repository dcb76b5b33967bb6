#pragma once

#include "core/Findings.h"
#include "core/IgnoredPaths.h"
#include "core/Settings.h"

#include <QAbstractTableModel>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Columns of the findings list, in display order; also the sort keys.
enum TListColumn { lcSeverity, lcFile, lcLine, lcContext, lcMessage };
inline constexpr int ListColumnCount = 5;

// A page's own test of a finding, on top of the filter that every page has.
using TFindingPredicate = std::function<bool(const TFinding& finding)>;

// Which findings are shown.
struct TFindingsFilter {
    // As the user typed it: outer blanks are dropped and ASCII letters match either case. It is
    // looked for in the relative path, the context and the message.
    std::string Text;
    bool ShowInfo = true;
    // Files and folders whose findings are hidden, written as in the general settings.
    std::vector<std::string> IgnoredPaths;
    // Hides the findings it returns false for; unset, it hides none.
    TFindingPredicate Accept;
};

// The findings of one check page, those collected with the project first, then the run's. It
// sorts and filters them and serves the shown ones to a list view; a cell's text is made only
// when the view asks for it, so rows that are never scrolled into view cost nothing.
class TFindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TFindingsModel(QObject* parent = nullptr);
    ~TFindingsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Paths are shown and searched relative to folder (which ends with "/"), with "../" for each
    // folder up that it takes; with "" they stay whole.
    void SetBaseFolder(std::string folder);
    const std::string& BaseFolder() const { return FBaseFolder; }
    std::string RelativePath(const std::string& path) const;

    // Drops every finding; the filter, the order and the base folder stay.
    void Clear();
    // Adds the batch after the findings held; those the filter lets through are shown at their
    // places in the order.
    void Append(std::vector<TFinding> batch);
    int FindingCount() const { return static_cast<int>(FFindings.size()); }

    void SetFilter(TFindingsFilter filter);
    // What a click on a column header does: sorts by that column ascending, or reverses the
    // order when it sorts by it already. Ascending severity puts errors first. Ties go by file,
    // then line; findings equal in all three keep the order in which they came, whichever the
    // direction.
    void SortBy(TListColumn column);
    void SetSort(TListColumn column, bool descending);
    TListColumn SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }

    int ShownCount() const { return static_cast<int>(FShown.size()); }
    // nullptr for a row that is not shown; valid until Clear.
    const TFinding* ShownFinding(int row) const;
    // How many shown findings test true.
    int CountShown(const TFindingPredicate& test) const;

private:
    // The distinct texts of one column, ASCII letters folded, each with its place among them in
    // sorted order: comparing two places compares the texts. Distinct texts are few in practice
    // (many findings per file, repeated messages), so only those are sorted.
    class TTextRanks {
    public:
        // The id of the text's folded form.
        int Add(const std::string& text);
        // Places the texts added since the last call among the others. Their order is kept, so
        // a list sorted by the old places is still sorted by the new ones.
        void UpdateRanks();
        int Rank(int id) const { return FRanks[static_cast<size_t>(id)]; }
        void Clear();

    private:
        std::unordered_map<std::string, int> FIds;
        // By id: the folded text (owned by FIds) and its place.
        std::vector<const std::string*> FTexts;
        std::vector<int> FRanks;
    };

    // What sorting and filtering need of one finding, made once when the finding comes, so that
    // a typed character or a column click over a long list does no string work per comparison.
    struct TFindingKeys {
        TFindingSeverity Severity;
        int64_t Line;
        // Ids in FFileTexts, FContextTexts and FMessageTexts.
        int File;
        int Context;
        int Message;
        // Where the finding's text lies in FSearchTexts.
        size_t SearchFrom;
        size_t SearchLength;
        // Whether the current filter lets the finding through.
        bool Passes = false;
    };

    struct TSortRecord {
        int64_t Column;
        int File;
        int64_t Line;
        int Index;
        auto operator<=>(const TSortRecord&) const = default;
    };

    QString CellText(const TFinding& finding, int column) const;
    static QVariant SeverityIcon(TFindingSeverity severity);
    static QVariant SeverityColour(TFindingSeverity severity);
    TFindingKeys MakeKeys(const TFinding& finding);
    void AddSearchText(const TFinding& finding, TFindingKeys& keys);
    std::string_view SearchText(const TFindingKeys& keys) const;
    bool FilterLetsThrough(size_t index) const;
    void UpdatePasses(size_t first);
    void UpdateRanks();
    TSortRecord SortRecordOf(int index) const;
    void SortAll();
    void MergeIntoOrder(size_t first);
    void UpdateShown();

    // Indexes of FKeys and FFindings match. The findings grow without being moved, so a batch
    // never has to move a long list of them and what ShownFinding returns stays valid; the keys,
    // which sorting and filtering run through, lie side by side.
    std::deque<TFinding> FFindings;
    std::vector<TFindingKeys> FKeys;
    // Every finding's relative path, context and message, upper-cased as the filter searches
    // them, one finding after another, so that a filtering reads them in one sweep.
    std::string FSearchTexts;
    TTextRanks FFileTexts;
    TTextRanks FContextTexts;
    TTextRanks FMessageTexts;
    // Every finding's index, in sort order.
    std::vector<int> FOrder;
    // The shown findings' indexes, in sort order.
    std::vector<int> FShown;
    std::string FBaseFolder;
    std::string FFilterText;
    bool FShowInfo = true;
    // Built once per filter: tested for every finding.
    TIgnoredPaths FIgnored;
    TFindingPredicate FAccept;
    TListColumn FSortColumn = lcFile;
    bool FSortDescending = false;
};
