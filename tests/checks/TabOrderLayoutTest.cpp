// The reading orders of the TabOrder check on bare boxes.
#include "checks/TabOrderLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <vector>

namespace {

struct TB {
    int Left, Top, Width, Height;
};

TLayoutInput Input(const std::vector<TB>& stops, const std::vector<TB>& obstacles = {},
                   TTabOrderMode mode = tomLayout, int tolerance = 8) {
    TLayoutInput input;
    input.Mode = mode;
    input.Tolerance = tolerance;
    for (size_t i = 0; i < stops.size(); ++i) {
        const TB& b = stops[i];
        input.Stops.push_back({TBox::FromControl(b.Left, b.Top, b.Width, b.Height),
                               static_cast<int>(i), static_cast<int>(i)});
    }
    for (const TB& b : obstacles)
        input.Obstacles.push_back(TBox::FromControl(b.Left, b.Top, b.Width, b.Height));
    return input;
}

std::vector<int> Identity(size_t n) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// The expected order when the stops are judged in their own order (0, 1, 2, ...).
std::vector<int> Expected(const TLayoutInput& input) {
    return ExpectedOrder(input, Identity(input.Stops.size()));
}

// The expected order when the stops are judged in the given order.
std::vector<int> ExpectedFor(const TLayoutInput& input, const std::vector<int>& sequence) {
    std::vector<int> rank(sequence.size());
    for (size_t k = 0; k < sequence.size(); ++k)
        rank[static_cast<size_t>(sequence[k])] = static_cast<int>(k);
    return ExpectedOrder(input, rank);
}

using TOrder = std::vector<int>;

TEST(TabOrderLayout, BoxesAreClampedToNoNegativeSize) {
    const TBox box = TBox::FromControl(10, 20, -5, 30);
    EXPECT_EQ(box.Left, 10);
    EXPECT_EQ(box.Right, 10);
    EXPECT_EQ(box.Bottom, 50);
    const TBox wide = TBox::FromControl(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_EQ(wide.Right, int64_t{INT_MAX} * 2) << "no overflow";
}

TEST(TabOrderLayout, RowsAndColumnsAreThePartsReading) {
    // edName (10, 10), btnOk (100, 14), edCity (10, 40): btnOk shares the first row.
    const std::vector<TB> boxes{{10, 10, 0, 0}, {100, 14, 0, 0}, {10, 40, 0, 0}};
    EXPECT_EQ(Expected(Input(boxes, {}, tomRows)), (TOrder{0, 1, 2}));
    EXPECT_EQ(Expected(Input(boxes, {}, tomColumns)), (TOrder{0, 2, 1}));
    // Obstacles play no part in them.
    EXPECT_EQ(Expected(Input(boxes, {{0, 20, 500, 10}}, tomColumns)), (TOrder{0, 2, 1}));
    EXPECT_EQ(PossibleFirstStops(Input(boxes, {}, tomRows)), (TOrder{0}));
}

TEST(TabOrderLayout, AColumnOfButtonsBesideATallerList) {
    // list (0), then Add, Edit, Remove beside it: rows would put Add before the list's lower
    // part; the layout reads the list, then the buttons.
    const std::vector<TB> boxes{
        {8, 20, 380, 100}, {400, 20, 90, 25}, {400, 52, 90, 25}, {400, 84, 90, 25}};
    EXPECT_EQ(Expected(Input(boxes)), (TOrder{0, 1, 2, 3}));
}

TEST(TabOrderLayout, TheWidestStripCutsFirst) {
    // Two rows far apart, each of two fields close together: rows.
    const std::vector<TB> rows{
        {0, 0, 100, 20}, {110, 0, 100, 20}, {0, 100, 100, 20}, {110, 100, 100, 20}};
    EXPECT_EQ(Expected(Input(rows)), (TOrder{0, 1, 2, 3}));
    // Two fields close together on the left, one far to the right: columns, whatever order
    // is judged.
    const std::vector<TB> columns{{0, 0, 100, 20}, {300, 0, 100, 20}, {0, 24, 100, 20}};
    EXPECT_EQ(Expected(Input(columns)), (TOrder{0, 2, 1}));
    EXPECT_EQ(ExpectedFor(Input(columns), {0, 2, 1}), (TOrder{0, 2, 1}));
    // Make it a grid and either reading is accepted.
    std::vector<TB> grid = columns;
    grid.push_back({300, 24, 100, 20});
    EXPECT_EQ(ExpectedFor(Input(grid), {0, 1, 2, 3}), (TOrder{0, 1, 2, 3}));
    EXPECT_EQ(ExpectedFor(Input(grid), {0, 2, 1, 3}), (TOrder{0, 2, 1, 3}));
}

TEST(TabOrderLayout, StripsWithinTheToleranceAcceptEitherReading) {
    // A over B at the left, C beside A: columns are 12 wide, rows 6.
    const std::vector<TB> boxes{{0, 0, 100, 20}, {0, 26, 100, 20}, {112, 0, 100, 20}};
    EXPECT_EQ(ExpectedFor(Input(boxes), {0, 1, 2}), (TOrder{0, 1, 2}));
    EXPECT_EQ(ExpectedFor(Input(boxes), {0, 2, 1}), (TOrder{0, 2, 1}));
    // With no tolerance only the wider cut (the columns) is read.
    EXPECT_EQ(ExpectedFor(Input(boxes, {}, tomLayout, 0), {0, 2, 1}), (TOrder{0, 1, 2}));
    // An order neither reading gives gets the wider one.
    EXPECT_EQ(ExpectedFor(Input(boxes), {2, 1, 0}), (TOrder{0, 1, 2}));
    EXPECT_EQ(PossibleFirstStops(Input(boxes)), (TOrder{0}));
}

TEST(TabOrderLayout, BoxesOverlappingByAPixelOrTwoStillLeaveAStrip) {
    // Two sliders 7 pixels apart, a box below each that reaches into it: up to 2 pixels the
    // rows stay a reading (sliders, then boxes); beyond only the columns are.
    const struct {
        int Overlap;
        TOrder Expected;
    } cases[] = {{0, {0, 1, 2, 3}}, {1, {0, 1, 2, 3}}, {2, {0, 1, 2, 3}}, {3, {0, 2, 1, 3}}};
    for (const auto& c : cases) {
        const std::vector<TB> boxes{{16, 20, 41, 89},
                                    {64, 20, 41, 89},
                                    {28, 109 - c.Overlap, 17, 17},
                                    {76, 109 - c.Overlap, 17, 17}};
        EXPECT_EQ(Expected(Input(boxes)), c.Expected) << c.Overlap;
    }
}

TEST(TabOrderLayout, RowsCrossingANarrowColumnStripAreReadAcross) {
    // Two fields in a column beside a check box; the lower field's row runs on across the
    // 5-pixel strip to an edit exactly in line with it, which is read with that row.
    const std::vector<TB> boxes{
        {85, 16, 94, 21}, {85, 40, 94, 21}, {200, 40, 17, 21}, {184, 15, 100, 17}};
    EXPECT_EQ(Expected(Input(boxes)), (TOrder{0, 1, 2, 3}));
    // A pixel out of line, or a strip wider than the tolerance: two columns again.
    std::vector<TB> offLine = boxes;
    offLine[2].Top = 41;
    EXPECT_EQ(Expected(Input(offLine)), (TOrder{0, 1, 3, 2}));
    EXPECT_EQ(Expected(Input(boxes, {}, tomLayout, 4)), (TOrder{0, 1, 3, 2}));
}

TEST(TabOrderLayout, LabelsAreObstacles) {
    // A wide caption under the first row cuts the strip between the columns.
    const std::vector<TB> row{{0, 0, 100, 17}, {150, 0, 100, 17}, {0, 46, 100, 21}};
    EXPECT_EQ(Expected(Input(row)), (TOrder{0, 2, 1}));
    EXPECT_EQ(Expected(Input(row, {{0, 30, 300, 13}})), (TOrder{0, 1, 2}));
}

TEST(TabOrderLayout, WithoutAnyStripTheRowBandsDecide) {
    // Overlapping boxes: no strip either way. The first two share a band of 8 pixels and are
    // read left to right; with a tolerance of 2 each is a band of its own.
    const std::vector<TB> boxes{{50, 0, 100, 50}, {0, 4, 100, 50}, {20, 40, 100, 50}};
    EXPECT_EQ(Expected(Input(boxes)), (TOrder{1, 0, 2}));
    EXPECT_EQ(Expected(Input(boxes, {}, tomLayout, 2)), (TOrder{0, 1, 2}));
    // Equal places are ordered by TabOrder.
    EXPECT_EQ(Expected(Input({{5, 5, 0, 0}, {5, 5, 0, 0}})), (TOrder{0, 1}));
}

TEST(TabOrderLayout, TwoRowsOfAGridAboveAWideMemoMayBeReadByColumns) {
    // Two rows of four fields, then a memo over the whole width: the memo leaves no column
    // strip for the whole, yet the two rows may be read column by column.
    std::vector<TB> boxes;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 2; ++row)
            boxes.push_back({8 + column * 160, 24 + row * 48, 140, 21});
    boxes.push_back({8, 120, 600, 190});
    const TLayoutInput input = Input(boxes);
    EXPECT_EQ(ExpectedFor(input, {0, 1, 2, 3, 4, 5, 6, 7, 8}), (TOrder{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ExpectedFor(input, {0, 2, 4, 6, 1, 3, 5, 7, 8}), (TOrder{0, 2, 4, 6, 1, 3, 5, 7, 8}));
    // But the memo still comes last.
    EXPECT_EQ(ExpectedFor(input, {8, 0, 1, 2, 3, 4, 5, 6, 7}), (TOrder{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TabOrderLayout, PossibleFirstStopsFollowEveryAcceptableReading) {
    // A 2 x 2 grid starts at its top-left corner whichever way it is read.
    const std::vector<TB> grid{
        {0, 0, 100, 20}, {200, 0, 100, 20}, {0, 50, 100, 20}, {200, 50, 100, 20}};
    EXPECT_EQ(PossibleFirstStops(Input(grid)), (TOrder{0}));
    EXPECT_TRUE(PossibleFirstStops(Input({})).empty());
}

TEST(TabOrderLayout, LargeContainersAreReadInBands) {
    std::vector<TB> many;
    for (int i = 0; i < LargeLayout + 1; ++i)
        many.push_back({(i % 7) * 40, i * 3, 0, 0});
    const TLayoutInput input = Input(many);
    const std::vector<int> order = Expected(input);
    TLayoutInput rows = input;
    rows.Mode = tomRows;
    EXPECT_EQ(order, Expected(rows));
}

TEST(TabOrderLayout, ExtremeCoordinatesDoNotOverflow) {
    const std::vector<TB> boxes{
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 1, 1}};
    const std::vector<int> order = Expected(Input(boxes, {}, tomLayout, INT_MAX));
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(Expected(Input(boxes, {}, tomLayout, INT_MIN)).size(), 3u);
}

} // namespace
