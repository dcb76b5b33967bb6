#include "checks/TabOrderLayout.h"

#include <algorithm>
#include <tuple>

TBox TBox::FromControl(int left, int top, int width, int height) {
    TBox box;
    box.Left = left;
    box.Top = top;
    box.Right = box.Left + std::max(width, 0);
    box.Bottom = box.Top + std::max(height, 0);
    return box;
}

void TBox::Include(const TBox& other) {
    Left = std::min(Left, other.Left);
    Top = std::min(Top, other.Top);
    Right = std::max(Right, other.Right);
    Bottom = std::max(Bottom, other.Bottom);
}

namespace {

// Insertion sort for the few members of most groups, std::sort beyond.
template <typename TIt, typename TLess> void SortSmall(TIt first, TIt last, TLess less) {
    if (last - first > 24) {
        std::sort(first, last, less);
        return;
    }
    for (TIt i = first + (first == last ? 0 : 1); i < last; ++i) {
        auto value = std::move(*i);
        TIt j = i;
        for (; j > first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

// ---------------------------------------------------------------------------------------------
// Bands of top-left corners (tomRows, tomColumns, and the layout reading where no strip exists)

void OrderInBands(const TLayoutInput& input, TTabOrderMode mode, int* first, int* last) {
    const auto& all = input.Stops;
    auto primary = [&](int i) { return mode == tomColumns ? all[i].Box.Left : all[i].Box.Top; };
    auto secondary = [&](int i) { return mode == tomColumns ? all[i].Box.Top : all[i].Box.Left; };
    SortSmall(first, last, [&](int a, int b) {
        return std::make_tuple(primary(a), all[a].TabOrder, all[a].Index) <
               std::make_tuple(primary(b), all[b].TabOrder, all[b].Index);
    });
    struct TKey {
        int Band;
        int64_t Secondary;
        int TabOrder;
        int Index;
        int Stop;
        bool operator<(const TKey& o) const {
            return std::tie(Band, Secondary, TabOrder, Index) <
                   std::tie(o.Band, o.Secondary, o.TabOrder, o.Index);
        }
    };
    thread_local std::vector<TKey> keys;
    keys.clear();
    int band = 0;
    int64_t anchor = first == last ? 0 : primary(*first);
    for (int* stop = first; stop != last; ++stop) {
        if (primary(*stop) - anchor > input.Tolerance) {
            ++band;
            anchor = primary(*stop);
        }
        keys.push_back({band, secondary(*stop), all[*stop].TabOrder, all[*stop].Index, *stop});
    }
    SortSmall(keys.begin(), keys.end(), std::less<>());
    for (size_t i = 0; i < keys.size(); ++i)
        first[i] = keys[i].Stop;
    if (keys.capacity() > 4096)
        std::vector<TKey>().swap(keys);
}

// Boxes that overlap by this much still leave a strip between them.
constexpr int64_t MaxOverlap = 2;

// ---------------------------------------------------------------------------------------------
// The layout reading. A group is a range of stops and a range of obstacles. Both are kept in
// two orders (by top, by left); each range holds the same members in both orders, so that a
// group's strips are found in one pass along an axis. A split sorts each order of
// the group by part, stably, so that every part is a range again, ordered as before; nothing
// is allocated once the lists have grown.

enum TAxis { axRows, axColumns };
enum TStopOrder { soTop, soLeft };

struct TRange {
    int StopBegin = 0;
    int StopEnd = 0;
    int ObstacleBegin = 0;
    int ObstacleEnd = 0;

    int Stops() const { return StopEnd - StopBegin; }
};

// The widest empty strips of a group along one axis.
struct TCut {
    TAxis Axis = axRows;
    int64_t Width = 0; // the empty pixels plus one (boxes that touch or barely overlap: 1); 0: none
    const std::vector<int64_t>* Ends = nullptr; // where each strip of that width ends, ascending
    // A second option that is acceptable only if the group is a grid, which is found out when
    // it matters.
    bool IfGrid = false;
    // Columns across a narrow strip where some rows cross it: those rows are read across.
    bool JoinRows = false;
};

class TLayoutReader {
public:
    // Makes the reader read input with ranks (or none); the lists keep their capacity.
    void Reset(const TLayoutInput& input, const std::vector<int>* rank) {
        FInput = &input;
        FParts.clear();
        const int stops = static_cast<int>(input.Stops.size());
        const int obstacles = static_cast<int>(input.Obstacles.size());
        for (std::vector<int>& order : FStops) {
            order.resize(static_cast<size_t>(stops));
            for (int i = 0; i < stops; ++i)
                order[static_cast<size_t>(i)] = i;
        }
        for (std::vector<int>& order : FObstacles) {
            order.resize(static_cast<size_t>(obstacles));
            for (int i = 0; i < obstacles; ++i)
                order[static_cast<size_t>(i)] = i;
        }
        auto byStart = [&](TAxis axis, auto box) {
            return [axis, box](int a, int b) {
                return std::make_pair(Start(box(a), axis), a) <
                       std::make_pair(Start(box(b), axis), b);
            };
        };
        auto stopBox = [this](int i) -> const TBox& { return StopBox(i); };
        auto obstacleBox = [this](int i) -> const TBox& { return ObstacleBox(i); };
        SortSmall(FStops[soTop].begin(), FStops[soTop].end(), byStart(axRows, stopBox));
        SortSmall(FStops[soLeft].begin(), FStops[soLeft].end(), byStart(axColumns, stopBox));
        FRankOf.resize(static_cast<size_t>(stops));
        for (int i = 0; i < stops; ++i)
            FRankOf[static_cast<size_t>(i)] = rank ? (*rank)[static_cast<size_t>(i)] : i;
        if (obstacles > 1) {
            SortSmall(FObstacles[axRows].begin(), FObstacles[axRows].end(),
                      byStart(axRows, obstacleBox));
            SortSmall(FObstacles[axColumns].begin(), FObstacles[axColumns].end(),
                      byStart(axColumns, obstacleBox));
        }
        FPartOfStop.resize(static_cast<size_t>(stops));
        FPartOfObstacle.resize(static_cast<size_t>(obstacles));
    }

    TRange Whole() const {
        return {0, static_cast<int>(FStops[soTop].size()), 0,
                static_cast<int>(FObstacles[axRows].size())};
    }

    // With ranked, where two readings are acceptable the one that agrees with the ranks given
    // to Reset is taken.
    void Read(const TRange& group, bool ranked, std::vector<int>& out) {
        if (group.Stops() <= 1) {
            AppendStops(group, out);
            return;
        }
        TCut options[2];
        const int count = Options(group, options);
        if (count == 0) {
            const size_t first = out.size();
            AppendStops(group, out);
            OrderInBands(*FInput, tomRows, out.data() + first, out.data() + out.size());
            return;
        }
        int chosen = 0;
        bool oneStopPerPart = false;
        if (ranked && count > 1) {
            const bool first = Agrees(group, options[0], oneStopPerPart);
            if (!first && Acceptable(group, options[1]) &&
                Agrees(group, options[1], oneStopPerPart))
                chosen = 1;
            else if (!first)
                oneStopPerPart = AssignParts(group, options[0]);
        } else {
            oneStopPerPart = AssignParts(group, options[0]);
        }
        if (oneStopPerPart) {
            // The parts are read in turn, and the stops are already in the order of the parts.
            const std::vector<int>& order = FStops[options[chosen].Axis == axRows ? soTop : soLeft];
            out.insert(out.end(), order.begin() + group.StopBegin, order.begin() + group.StopEnd);
            return;
        }
        const size_t base = FParts.size();
        Split(group, options[chosen]);
        const size_t end = FParts.size();
        for (size_t i = base; i < end; ++i) {
            const TRange part = FParts[i]; // the list grows below
            Read(part, ranked, out);
        }
        FParts.resize(base);
    }

    // budget bounds the number of groups looked at, which ambiguous splits could multiply.
    void FirstStops(const TRange& group, std::vector<int>& out, int& budget) {
        if (--budget < 0)
            return;
        if (group.Stops() <= 1) {
            AppendStops(group, out);
            return;
        }
        TCut options[2];
        int count = Options(group, options);
        if (count == 2 && !Acceptable(group, options[1]))
            count = 1;
        if (count == 0) {
            FBand.clear();
            AppendStops(group, FBand);
            OrderInBands(*FInput, tomRows, FBand.data(), FBand.data() + FBand.size());
            out.push_back(FBand.front());
            return;
        }
        // The reading of the first option reuses the lists that hold the second's strips.
        std::vector<int64_t> secondEnds;
        if (count == 2) {
            secondEnds = *options[1].Ends;
            options[1].Ends = &secondEnds;
        }
        for (int option = 0; option < count; ++option) {
            const size_t base = FParts.size();
            AssignParts(group, options[option]);
            Split(group, options[option]);
            const TRange first = FParts[base];
            FParts.resize(base);
            FirstStops(first, out, budget);
        }
    }

private:
    const TBox& StopBox(int i) const { return FInput->Stops[static_cast<size_t>(i)].Box; }
    const TBox& ObstacleBox(int i) const { return FInput->Obstacles[static_cast<size_t>(i)]; }

    static int64_t Start(const TBox& box, TAxis axis) {
        return axis == axRows ? box.Top : box.Left;
    }
    static int64_t End(const TBox& box, TAxis axis) {
        return axis == axRows ? box.Bottom : box.Right;
    }

    void AppendStops(const TRange& group, std::vector<int>& out) const {
        out.insert(out.end(), FStops[soTop].begin() + group.StopBegin,
                   FStops[soTop].begin() + group.StopEnd);
    }

    // The widest empty strips of the group along one axis (their ends go to FWidestEnds of the
    // axis), and where every strip ends into allEnds when given. The stops and obstacles are
    // walked together, both in the order of their starts. Obstacles count only within the
    // stops' extent: a label beside the fields makes no strip between itself and them.
    TCut WidestStrips(const TRange& group, TAxis axis, std::vector<int64_t>* allEnds) {
        const std::vector<int>& stops = FStops[axis == axRows ? soTop : soLeft];
        const std::vector<int>& obstacles = FObstacles[axis];
        TCut cut;
        cut.Axis = axis;
        std::vector<int64_t>& ends = FWidestEnds[axis];
        ends.clear();
        if (allEnds)
            allEnds->clear();
        const int64_t low = Start(StopBox(stops[static_cast<size_t>(group.StopBegin)]), axis);
        int64_t high = low;
        for (int i = group.StopBegin; i < group.StopEnd; ++i)
            high = std::max(high, End(StopBox(stops[static_cast<size_t>(i)]), axis));
        auto clamp = [low, high](int64_t value) { return std::min(std::max(value, low), high); };
        int s = group.StopBegin;
        int o = group.ObstacleBegin;
        bool first = true;
        int64_t reach = 0;
        int64_t lastStart = 0;
        while (s < group.StopEnd || o < group.ObstacleEnd) {
            int64_t start;
            int64_t end;
            const TBox* obstacle =
                o < group.ObstacleEnd ? &ObstacleBox(obstacles[static_cast<size_t>(o)]) : nullptr;
            const bool isStop =
                !obstacle || (s < group.StopEnd && Start(StopBox(stops[static_cast<size_t>(s)]),
                                                         axis) <= clamp(Start(*obstacle, axis)));
            if (isStop) {
                const TBox& box = StopBox(stops[static_cast<size_t>(s++)]);
                start = Start(box, axis);
                end = End(box, axis);
            } else {
                start = clamp(Start(*obstacle, axis));
                end = clamp(End(*obstacle, axis));
                ++o;
            }
            // Where boxes overlap by a pixel or two the designer meant them to touch. A strip
            // must also leave a stop on either side, or the split would not divide anything.
            if (!first && start + MaxOverlap >= reach && start > lastStart &&
                (isStop || s < group.StopEnd)) {
                const int64_t width = std::max<int64_t>(start - reach, 0) + 1;
                if (allEnds)
                    allEnds->push_back(start);
                if (width > cut.Width) {
                    cut.Width = width;
                    ends.clear();
                }
                if (width == cut.Width)
                    ends.push_back(start);
            }
            reach = first ? end : std::max(reach, end);
            lastStart = start;
            first = false;
        }
        cut.Ends = &ends;
        return cut;
    }

    // How many of the ends lie at or before start.
    static size_t PartOf(int64_t start, const std::vector<int64_t>& ends) {
        if (ends.size() <= 8) {
            size_t part = 0;
            while (part < ends.size() && ends[part] <= start)
                ++part;
            return part;
        }
        return static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), start) -
                                   ends.begin());
    }

    // Cut at every strip of both axes, at least two rows and two columns hold two stops or
    // more, and no two stops share a cell: a grid, which a person reads by rows or by columns
    // alike. Finding the strips again leaves the widest as they were.
    bool IsGrid(const TRange& group) {
        WidestStrips(group, axRows, &FRowEnds);
        WidestStrips(group, axColumns, &FColumnEnds);
        if (FRowEnds.empty() || FColumnEnds.empty())
            return false;
        FRowCounts.assign(FRowEnds.size() + 1, 0);
        FColumnCounts.assign(FColumnEnds.size() + 1, 0);
        FCells.clear();
        for (int i = group.StopBegin; i < group.StopEnd; ++i) {
            const TBox& box = StopBox(FStops[soTop][static_cast<size_t>(i)]);
            const size_t row = PartOf(box.Top, FRowEnds);
            const size_t column = PartOf(box.Left, FColumnEnds);
            ++FRowCounts[row];
            ++FColumnCounts[column];
            FCells.emplace_back(row, column);
        }
        std::sort(FCells.begin(), FCells.end());
        if (std::adjacent_find(FCells.begin(), FCells.end()) != FCells.end())
            return false;
        auto atLeastTwoWithTwo = [](const std::vector<int>& counts) {
            return std::count_if(counts.begin(), counts.end(), [](int n) { return n >= 2; }) >= 2;
        };
        return atLeastTwoWithTwo(FRowCounts) && atLeastTwoWithTwo(FColumnCounts);
    }

    // The acceptable cuts, the preferred first; returns how many.
    int Options(const TRange& group, TCut (&options)[2]) {
        const TCut rows = WidestStrips(group, axRows, nullptr);
        TCut columns = WidestStrips(group, axColumns, nullptr);
        // Where every row crosses the strip the stops form a grid, read either way.
        columns.JoinRows = columns.Width > 0 && columns.Width - 1 <= FInput->Tolerance;
        if (columns.JoinRows && !Divides(group, columns))
            columns.JoinRows = false;
        if (rows.Width == 0 && columns.Width == 0)
            return 0;
        if (rows.Width == 0 || columns.Width == 0) {
            options[0] = rows.Width > 0 ? rows : columns;
            return 1;
        }
        const int64_t difference = rows.Width - columns.Width;
        const bool rowsFirst = difference >= 0;
        options[0] = rowsFirst ? rows : columns;
        options[1] = rowsFirst ? columns : rows;
        options[1].IfGrid = !(difference <= FInput->Tolerance && -difference <= FInput->Tolerance);
        return 2;
    }

    // Whether the second option may be read.
    bool Acceptable(const TRange& group, const TCut& option) {
        return !option.IfGrid || IsGrid(group);
    }

    // The part of each stop of the group under the cut, into FPartOfStop; whether no two stops
    // share a part.
    bool AssignParts(const TRange& group, const TCut& cut) {
        const std::vector<int>& order = FStops[cut.Axis == axRows ? soTop : soLeft];
        bool onePerPart = group.Stops() <= static_cast<int>(cut.Ends->size()) + 1;
        size_t previous = 0;
        for (int i = group.StopBegin; i < group.StopEnd; ++i) {
            const int stop = order[static_cast<size_t>(i)];
            const size_t part = PartOf(Start(StopBox(stop), cut.Axis), *cut.Ends);
            FPartOfStop[static_cast<size_t>(stop)] = part;
            onePerPart = onePerPart && (i == group.StopBegin || part != previous);
            previous = part;
        }
        FJoinedRows.clear();
        if (cut.JoinRows && JoinRowsAcross(group))
            onePerPart = false;
        return onePerPart;
    }

    // A row whose stops line up exactly (the same Top and Bottom) on both sides of a column
    // strip no wider than the tolerance is read across it, as a row: the stops beyond the strip
    // join the part where the row begins. The joined rows go to FJoinedRows; whether any stop
    // moved.
    bool JoinRowsAcross(const TRange& group) {
        FRowKeys.clear();
        for (int i = group.StopBegin; i < group.StopEnd; ++i) {
            const int stop = FStops[soTop][static_cast<size_t>(i)];
            const TBox& box = StopBox(stop);
            FRowKeys.push_back({box.Top, box.Bottom, FPartOfStop[static_cast<size_t>(stop)], stop});
        }
        SortSmall(FRowKeys.begin(), FRowKeys.end(), std::less<>());
        for (size_t k = 1; k < FRowKeys.size(); ++k) {
            const TRowKey& previous = FRowKeys[k - 1];
            const TRowKey& key = FRowKeys[k];
            if (key.Top != previous.Top || key.Bottom != previous.Bottom ||
                key.Part > previous.Part + 1)
                continue;
            const size_t joined = FPartOfStop[static_cast<size_t>(previous.Stop)];
            size_t& part = FPartOfStop[static_cast<size_t>(key.Stop)];
            if (part == joined)
                continue;
            part = joined;
            if (FJoinedRows.empty() || FJoinedRows.back().Top != key.Top ||
                FJoinedRows.back().Bottom != key.Bottom)
                FJoinedRows.push_back({key.Top, key.Bottom, joined, key.Part});
            FJoinedRows.back().LastPart = key.Part;
        }
        return !FJoinedRows.empty();
    }

    // Whether the cut leaves stops in more than one part; assigns the parts.
    bool Divides(const TRange& group, const TCut& cut) {
        AssignParts(group, cut);
        const size_t first =
            FPartOfStop[static_cast<size_t>(FStops[soTop][static_cast<size_t>(group.StopBegin)])];
        for (int i = group.StopBegin + 1; i < group.StopEnd; ++i)
            if (FPartOfStop[static_cast<size_t>(FStops[soTop][static_cast<size_t>(i)])] != first)
                return true;
        return false;
    }

    // The part of an obstacle under the cut: where it starts, or the part of the joined row it
    // lies in, so that the labels of a row stay with it.
    size_t PartOfObstacle(const TBox& box, const TCut& cut) const {
        const size_t part = PartOf(Start(box, cut.Axis), *cut.Ends);
        for (const TJoinedRow& row : FJoinedRows)
            if (box.Top >= row.Top && box.Bottom <= row.Bottom && part > row.Part &&
                part <= row.LastPart)
                return row.Part;
        return part;
    }

    // Whether the stops, taken in rank order, never go back to an earlier part; assigns the
    // parts.
    bool Agrees(const TRange& group, const TCut& cut, bool& onePerPart) {
        onePerPart = AssignParts(group, cut);
        FRanked.clear();
        for (int i = group.StopBegin; i < group.StopEnd; ++i) {
            const int stop = FStops[soTop][static_cast<size_t>(i)];
            FRanked.emplace_back(FRankOf[static_cast<size_t>(stop)],
                                 FPartOfStop[static_cast<size_t>(stop)]);
        }
        SortSmall(FRanked.begin(), FRanked.end(), std::less<>());
        for (size_t i = 1; i < FRanked.size(); ++i)
            if (FRanked[i].second < FRanked[i - 1].second)
                return false;
        return true;
    }

    // Appends the parts that hold stops to FParts, in reading order; neighbouring parts that
    // together form a grid (two rows of fields above a memo that spans the width, say) are one
    // part, so that the grid may be read by rows or by columns. Never all parts together: then
    // the group itself is a grid and was offered both readings, or it is none.
    void Split(const TRange& group, const TCut& cut) {
        const size_t parts = cut.Ends->size() + 1;
        FPartEnds.assign(parts + 1, 0);
        for (int i = group.StopBegin; i < group.StopEnd; ++i)
            ++FPartEnds[FPartOfStop[static_cast<size_t>(FStops[soTop][static_cast<size_t>(i)])] +
                        1];
        FObstaclePartEnds.assign(parts + 1, 0);
        for (int i = group.ObstacleBegin; i < group.ObstacleEnd; ++i) {
            const int obstacle = FObstacles[axRows][static_cast<size_t>(i)];
            const size_t part = PartOfObstacle(ObstacleBox(obstacle), cut);
            FPartOfObstacle[static_cast<size_t>(obstacle)] = part;
            ++FObstaclePartEnds[part + 1];
        }
        for (size_t part = 0; part < parts; ++part) {
            FPartEnds[part + 1] += FPartEnds[part];
            FObstaclePartEnds[part + 1] += FObstaclePartEnds[part];
        }
        // Members all in one part keep their order.
        auto inOnePart = [parts](const std::vector<int>& starts, int size) {
            for (size_t part = 0; part < parts; ++part)
                if (starts[part + 1] - starts[part] == size)
                    return true;
            return false;
        };
        if (!inOnePart(FPartEnds, group.Stops()))
            for (std::vector<int>& order : FStops)
                SortByPart(order, group.StopBegin, group.StopEnd, FPartOfStop, FPartEnds);
        if (!inOnePart(FObstaclePartEnds, group.ObstacleEnd - group.ObstacleBegin))
            for (std::vector<int>& order : FObstacles)
                SortByPart(order, group.ObstacleBegin, group.ObstacleEnd, FPartOfObstacle,
                           FObstaclePartEnds);
        const size_t base = FParts.size();
        for (size_t part = 0; part < parts; ++part) {
            const TRange range{group.StopBegin + FPartEnds[part],
                               group.StopBegin + FPartEnds[part + 1],
                               group.ObstacleBegin + FObstaclePartEnds[part],
                               group.ObstacleBegin + FObstaclePartEnds[part + 1]};
            // Obstacles of a part without stops belong to no reading: dropped.
            if (range.Stops() > 0)
                FParts.push_back(range);
        }
        const size_t count = FParts.size() - base;
        if (count < 3)
            return;
        size_t write = base;
        size_t first = base;
        while (first < base + count) {
            size_t last = first;
            while (last + 1 < base + count && !(first == base && last + 2 == base + count) &&
                   IsGridGroup(Union(FParts[first], FParts[last + 1])))
                ++last;
            FParts[write] = Union(FParts[first], FParts[last]);
            if (last > first)
                Resort(FParts[write]);
            ++write;
            first = last + 1;
        }
        FParts.resize(write);
    }

    // Parts put together are each in order, but not as a whole.
    void Resort(const TRange& group) {
        auto byStart = [this](TAxis axis, bool stops) {
            return [this, axis, stops](int a, int b) {
                const TBox& boxA = stops ? StopBox(a) : ObstacleBox(a);
                const TBox& boxB = stops ? StopBox(b) : ObstacleBox(b);
                return std::make_pair(Start(boxA, axis), a) < std::make_pair(Start(boxB, axis), b);
            };
        };
        std::sort(FStops[soTop].begin() + group.StopBegin, FStops[soTop].begin() + group.StopEnd,
                  byStart(axRows, true));
        std::sort(FStops[soLeft].begin() + group.StopBegin, FStops[soLeft].begin() + group.StopEnd,
                  byStart(axColumns, true));
        for (TAxis axis : {axRows, axColumns})
            std::sort(FObstacles[axis].begin() + group.ObstacleBegin,
                      FObstacles[axis].begin() + group.ObstacleEnd, byStart(axis, false));
    }

    // A stable counting sort of list[begin, end) by the part of each member; starts[p] is
    // where part p begins, counted from begin.
    void SortByPart(std::vector<int>& list, int begin, int end, const std::vector<size_t>& partOf,
                    const std::vector<int>& starts) {
        if (end - begin <= 16) {
            SortSmall(list.begin() + begin, list.begin() + end, [&partOf](int a, int b) {
                return partOf[static_cast<size_t>(a)] < partOf[static_cast<size_t>(b)];
            });
            return;
        }
        FNext.assign(starts.begin(), starts.end());
        FSorted.resize(static_cast<size_t>(end - begin));
        for (int i = begin; i < end; ++i) {
            const int member = list[static_cast<size_t>(i)];
            FSorted[static_cast<size_t>(FNext[partOf[static_cast<size_t>(member)]]++)] = member;
        }
        std::copy(FSorted.begin(), FSorted.end(), list.begin() + begin);
    }

    // Parts of one split are neighbouring ranges, so a run of them is the range from the first
    // to the last.
    static TRange Union(const TRange& first, const TRange& last) {
        return {first.StopBegin, last.StopEnd, first.ObstacleBegin, last.ObstacleEnd};
    }

    bool IsGridGroup(const TRange& group) { return group.Stops() >= 4 && IsGrid(group); }

    const TLayoutInput* FInput = nullptr;
    std::vector<int> FStops[2];     // by TStopOrder
    std::vector<int> FObstacles[2]; // by TAxis
    std::vector<int> FRankOf;       // the rank of each stop
    std::vector<TRange> FParts;     // a stack: each split appends its parts and removes them after
    // Scratch lists, reused.
    std::vector<int64_t> FWidestEnds[2]; // by TAxis
    std::vector<int64_t> FRowEnds;
    std::vector<int64_t> FColumnEnds;
    std::vector<int> FRowCounts;
    std::vector<int> FColumnCounts;
    std::vector<std::pair<size_t, size_t>> FCells;
    std::vector<size_t> FPartOfStop;
    std::vector<size_t> FPartOfObstacle;
    std::vector<int> FPartEnds;
    std::vector<int> FObstaclePartEnds;
    std::vector<int> FNext;
    std::vector<int> FSorted;
    std::vector<int> FBand;
    std::vector<std::pair<int, size_t>> FRanked;
    struct TRowKey {
        int64_t Top;
        int64_t Bottom;
        size_t Part;
        int Stop;
        bool operator<(const TRowKey& o) const {
            return std::tie(Top, Bottom, Part, Stop) < std::tie(o.Top, o.Bottom, o.Part, o.Stop);
        }
    };
    std::vector<TRowKey> FRowKeys;
    struct TJoinedRow {
        int64_t Top;
        int64_t Bottom;
        size_t Part;     // where the row begins
        size_t LastPart; // the last part it reaches
    };
    std::vector<TJoinedRow> FJoinedRows;
};

// One reader per thread, so that its lists are allocated once; after a large container they
// are given back.
class TReaderLease {
public:
    TReaderLease(const TLayoutInput& input, const std::vector<int>* rank)
        : FLarge(input.Stops.size() + input.Obstacles.size() > 512) {
        Reader().Reset(input, rank);
    }
    ~TReaderLease() {
        if (FLarge)
            Reader() = TLayoutReader();
    }
    TReaderLease(const TReaderLease&) = delete;
    TReaderLease& operator=(const TReaderLease&) = delete;

    static TLayoutReader& Reader() {
        thread_local TLayoutReader reader;
        return reader;
    }

private:
    bool FLarge;
};

bool ReadsInBands(const TLayoutInput& input) {
    return input.Mode != tomLayout || input.Stops.size() > static_cast<size_t>(LargeLayout) ||
           input.Obstacles.size() > 4 * static_cast<size_t>(LargeLayout);
}

std::vector<int> Identity(size_t size) {
    std::vector<int> order(size);
    for (size_t i = 0; i < size; ++i)
        order[i] = static_cast<int>(i);
    return order;
}

} // namespace

void ExpectedOrder(const TLayoutInput& input, const std::vector<int>& rank,
                   std::vector<int>& order) {
    order.clear();
    if (ReadsInBands(input)) {
        order = Identity(input.Stops.size());
        OrderInBands(input, input.Mode == tomColumns ? tomColumns : tomRows, order.data(),
                     order.data() + order.size());
        return;
    }
    const TReaderLease lease(input, &rank);
    TLayoutReader& reader = TReaderLease::Reader();
    reader.Read(reader.Whole(), true, order);
}

std::vector<int> ExpectedOrder(const TLayoutInput& input, const std::vector<int>& rank) {
    std::vector<int> order;
    ExpectedOrder(input, rank, order);
    return order;
}

std::vector<int> PossibleFirstStops(const TLayoutInput& input) {
    if (input.Stops.empty())
        return {};
    if (ReadsInBands(input)) {
        std::vector<int> order = Identity(input.Stops.size());
        OrderInBands(input, input.Mode == tomColumns ? tomColumns : tomRows, order.data(),
                     order.data() + order.size());
        return {order.front()};
    }
    std::vector<int> first;
    int budget = 256;
    const TReaderLease lease(input, nullptr);
    TLayoutReader& reader = TReaderLease::Reader();
    reader.FirstStops(reader.Whole(), first, budget);
    std::sort(first.begin(), first.end());
    first.erase(std::unique(first.begin(), first.end()), first.end());
    return first;
}
