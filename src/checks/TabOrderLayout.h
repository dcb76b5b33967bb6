#pragma once

#include <cstdint>
#include <vector>

// The visual reading order of the tab stops of one container: the geometry of the TabOrder
// check, without form files.

enum TTabOrderMode {
    tomRows,    // top to bottom, each row left to right (row bands of top-left corners)
    tomColumns, // left to right, each column top to bottom (column bands of top-left corners)
    tomLayout   // blocks as a person reads them (whole boxes split at empty strips)
};

// A rectangle in the container's pixels; Right and Bottom are exclusive. A box without size is
// a point.
struct TBox {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;

    // Negative sizes count as 0.
    static TBox FromControl(int left, int top, int width, int height);
    void Include(const TBox& other);
};

struct TLayoutStop {
    TBox Box;
    int TabOrder = 0;
    int Index = 0; // file order among the container's stops; the final tie-break
};

struct TLayoutInput {
    std::vector<TLayoutStop> Stops;
    // Labels and other captions that take no focus: they keep empty strips from passing through
    // them (tomLayout only) but are never part of the order.
    std::vector<TBox> Obstacles;
    TTabOrderMode Mode = tomLayout;
    int Tolerance = 8;
};

// The expected sequence, as indices into Stops.
//
// tomRows and tomColumns: the stops in primary-coordinate order (Top or Left, TabOrder, Index)
// open a new band whenever their coordinate exceeds that of the band's first stop by more than
// the tolerance; the expected sequence is ordered by band, then by the other coordinate, then
// TabOrder, then Index.
//
// tomLayout: the group of all stops and obstacles is split at its widest empty strips:
// horizontal strips (no box reaches into them) give rows read top to bottom, vertical strips
// columns read left to right; every part is read the same way in turn, and parts without stops
// are dropped. Obstacles count only within the extent of the group's stops, so that a label
// beside (or above) the fields makes no strip between itself and them. Boxes that touch or
// overlap by a pixel or two leave a strip. A column strip no wider than the tolerance that some
// rows cross (stops with the same Top and Bottom on both sides) leaves those rows, with the
// labels inside them, in the column they begin in. Where the widest
// horizontal and vertical strips differ by no more than the tolerance, or where the group is a
// grid (cut at all its strips, at least two rows and two columns hold two stops or more, and no
// two stops share a cell), either reading is acceptable, and the one under which the stops come
// in the order given by rank (rank[i] is the position of stop i in the sequence being judged)
// is taken, otherwise the wider (rows when equal). Neighbouring parts of a split that together
// form a grid (two rows of fields above a memo that spans the width) are read as one group. A
// group without any empty strip is read in row bands as tomRows does. Containers of more than
// LargeLayout stops, or four times as many obstacles, are read in row bands as a whole.
std::vector<int> ExpectedOrder(const TLayoutInput& input, const std::vector<int>& rank);
// The same into order, whose room is kept.
void ExpectedOrder(const TLayoutInput& input, const std::vector<int>& rank,
                   std::vector<int>& order);

// The stops (indices) that can come first in an acceptable reading: one for tomRows and
// tomColumns, possibly more for tomLayout.
std::vector<int> PossibleFirstStops(const TLayoutInput& input);

constexpr int LargeLayout = 1000;
