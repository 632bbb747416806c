/*
 * Draws the load chart into canvases in memory and tells from the colour left in a pixel which
 * layer was painted last there: the curve lies over the cursor and the grid, and the cursor over
 * the horizontal grid. A history holds one row per column, 100 less the load, so a high load is a
 * low row number. At reads one pixel and ColumnsOf scans a row through it; the tests compare the
 * results with columns worked out from the cursor position. The text description is checked from
 * the same kind of history.
 */
#include "app/window/load_chart.h"

#include <gtest/gtest.h>

#include <QRgb>
#include <ostream>
#include <vector>

#include "toolkit/image.h"

namespace {

const QRgb Grid = qRgb(122, 57, 1);
const QRgb Cursor = qRgb(230, 254, 0);
const QRgb Curve = qRgb(90, 235, 0);
QRgb Background(int red) {
    return qRgb(red, 0, 0);
}

// Where the canvas gives no colour the result is 0, whose alpha is 0. The qRgb colours have alpha
// 255, so such a pixel does not match even the black background.
QRgb At(const TCanvas& canvas, int x, int y) {
    const auto color = canvas.Pixel(x, y);
    return color ? color->rgb() : 0;
}

LoadHistoryArray Filled(std::uint8_t row) {
    LoadHistoryArray history;
    history.fill(row);
    return history;
}

// The columns of row y that have the colour.
std::vector<int> ColumnsOf(const TCanvas& canvas, int y, QRgb color) {
    std::vector<int> columns;
    for (int x = 0; x < canvas.Width(); ++x)
        if (At(canvas, x, y) == color) columns.push_back(x);
    return columns;
}

// Both ends count: Every10(11, 111) gives the 11 columns 11, 21 and so on to 111.
std::vector<int> Every10(int from, int to) {
    std::vector<int> columns;
    for (int x = from; x <= to; x += 10) columns.push_back(x);
    return columns;
}

struct PixelCase {
    const char* what;
    int x, y;
    QRgb color;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PixelCase.
void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.what << " at (" << c.x << ", " << c.y << ")";
}

// The page's 121 x 100 surface, cursor at P = 37, every sample in row 50 but one in row 90.
class LoadChartPixelTest : public ::testing::TestWithParam<PixelCase> {
  protected:
    // Runs once before the suite's cases. They share the canvas and only read it, so their order
    // does not matter.
    static void SetUpTestSuite() {
        LoadHistoryArray history = Filled(50);
        history[60] = 90;
        DrawLoadChart(canvas, history, 37);
    }
    static TCanvas canvas;
};
TCanvas LoadChartPixelTest::canvas(121, 100);

TEST_P(LoadChartPixelTest, HasTheColourOfWhatIsDrawnLastThere) {
    const PixelCase& c = GetParam();
    EXPECT_EQ(At(canvas, c.x, c.y), c.color);
}

// Below row 20 the red value is the row less 20: row 33 gives 13 and row 99 gives 79. With the
// cursor at 37 the vertical grid falls in columns 7, 17, 27, 47 and on to 117. The first segment
// drops from (0, 0) to (0, 50), which is why column 0 shows the curve in row 25 and background in
// row 51.
INSTANTIATE_TEST_SUITE_P(
    Pixels, LoadChartPixelTest,
    ::testing::Values(
        PixelCase{"black background", 5, 19, Background(0)},
        PixelCase{"first red row", 5, 21, Background(1)},
        PixelCase{"bottom row", 5, 99, Background(79)},
        PixelCase{"background right of cursor", 38, 33, Background(13)},
        PixelCase{"background beside a grid line", 8, 33, Background(13)},
        PixelCase{"horizontal grid over black", 5, 0, Grid},
        PixelCase{"horizontal grid", 5, 20, Grid}, PixelCase{"horizontal grid", 5, 90, Grid},
        PixelCase{"grid at P - 30", 7, 33, Grid}, PixelCase{"grid at P - 10", 27, 95, Grid},
        PixelCase{"grid at P + 10", 47, 33, Grid}, PixelCase{"grid at P + 80", 117, 33, Grid},
        PixelCase{"cursor at P - 1", 36, 33, Cursor}, PixelCase{"cursor at P", 37, 99, Cursor},
        PixelCase{"cursor over horizontal grid", 37, 10, Cursor}, PixelCase{"curve", 5, 50, Curve},
        PixelCase{"curve over vertical grid", 7, 50, Curve},
        PixelCase{"curve over cursor", 37, 50, Curve},
        PixelCase{"curve in the last visible column", 120, 50, Curve},
        PixelCase{"curve's first segment from the pen at (0, 0)", 0, 25, Curve},
        PixelCase{"curve's sample in row 90", 60, 90, Curve},
        PixelCase{"no curve in column 0 below its first sample", 0, 51, Background(31)}));

TEST(LoadChartTest, SegmentsJoinEverySampleToTheNext) {
    TCanvas canvas(121, 100);
    LoadHistoryArray history = Filled(50);
    history[60] = 90;
    DrawLoadChart(canvas, history, 37);

    // Down from (59, 50) to (60, 90) and back up to (61, 50): each row between has curve pixels.
    for (int y = 50; y <= 90; ++y) {
        const bool drawn =
            At(canvas, 59, y) == Curve || At(canvas, 60, y) == Curve || At(canvas, 61, y) == Curve;
        EXPECT_TRUE(drawn) << "row " << y;
    }
    // Row 70 lies halfway along both 40-row segments, which cross it in different columns.
    EXPECT_EQ(ColumnsOf(canvas, 70, Curve).size(), 2u) << "one pixel each way down and up";
}

struct CursorCase {
    int P;
    std::vector<int> cursorColumns;
    std::vector<int> gridColumns;
};
void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << "P = " << c.P;
}

class LoadChartCursorTest : public ::testing::TestWithParam<CursorCase> {};

// The vertical grid is counted from the cursor and sweeps with it; what lies past column 120 is
// not shown, the cursor included.
TEST_P(LoadChartCursorTest, GridLinesStandEveryTenColumnsFromTheCursor) {
    const CursorCase& c = GetParam();
    TCanvas canvas(121, 100);
    DrawLoadChart(canvas, LoadHistoryArray{}, c.P);  // a fresh history: the curve runs in row 0

    // None of these rows is a multiple of ten, where the horizontal grid would fill the row; that
    // also avoids the curve in row 0.
    for (int y : {1, 55, 99}) {
        EXPECT_EQ(ColumnsOf(canvas, y, Cursor), c.cursorColumns) << "row " << y;
        EXPECT_EQ(ColumnsOf(canvas, y, Grid), c.gridColumns) << "row " << y;
    }
}

// At 121 the cursor's columns are 120 and 121, of which only the first is on the surface. At 122
// both are off it, yet the grid still counts back from 122 to 112 and down to 2.
INSTANTIATE_TEST_SUITE_P(
    Positions, LoadChartCursorTest,
    ::testing::Values(CursorCase{1, {0, 1}, Every10(11, 111)},
                      CursorCase{37, {36, 37}, {7, 17, 27, 47, 57, 67, 77, 87, 97, 107, 117}},
                      CursorCase{121, {120}, Every10(1, 111)}, CursorCase{122, {}, Every10(2, 112)},
                      CursorCase{146, {}, Every10(6, 116)}));

TEST(LoadChartTest, LoadsOfNoneAndAllDrawAtTheBottomAndTopEdges) {
    // 100 % load, and entries never written (0): the curve runs along row 0.
    TCanvas full(121, 100);
    DrawLoadChart(full, Filled(0), 50);
    EXPECT_EQ(ColumnsOf(full, 0, Curve).size(), 121u);
    EXPECT_TRUE(ColumnsOf(full, 1, Curve).empty());

    // 0 % load is row 100, just below the surface: only the drop from the pen at (0, 0) shows.
    TCanvas none(121, 100);
    DrawLoadChart(none, Filled(100), 50);
    for (int y = 0; y < 100; ++y) {
        EXPECT_EQ(At(none, 0, y), Curve) << "row " << y;
        EXPECT_EQ(ColumnsOf(none, y, Curve), std::vector<int>{0}) << "row " << y;
    }
}

TEST(LoadChartTest, CoversColumns0To145AndRows0To100LeavingOutTheLastEndPixel) {
    // Larger than the chart and marked beforehand, to see where the chart stops.
    TCanvas canvas(146 + 5, 101 + 5);
    // No chart colour equals this mark: its blue is 3, and the chart's blues are 0 or 1.
    const QColor mark(1, 2, 3);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) canvas.SetPixel(x, y, mark);
    LoadHistoryArray history = Filled(33);
    history[10] = 100;  // a 0 % sample, below the page's surface
    DrawLoadChart(canvas, history, 50);

    EXPECT_EQ(At(canvas, 145, 99), Background(79));
    EXPECT_EQ(At(canvas, 140, 55), Grid) << "grid at P + 90";
    EXPECT_EQ(At(canvas, 145, 100), Grid);
    EXPECT_EQ(At(canvas, 146, 50), mark.rgb()) << "nothing drawn past column 145";
    EXPECT_EQ(At(canvas, 50, 101), mark.rgb()) << "nothing drawn past row 100";
    // The segment ending here leaves out its end pixel, but the next one starts here and paints
    // it. Only the last sample has no segment after it.
    EXPECT_EQ(At(canvas, 10, 100), Curve);
    EXPECT_EQ(At(canvas, 144, 33), Curve);
    EXPECT_EQ(At(canvas, 145, 33), Background(13)) << "the last segment leaves out its end";
}

TEST(LoadChartTest, RedrawsEverythingAndLeavesThePenAtTheOrigin) {
    LoadHistoryArray history = Filled(20);
    history[5] = 70;

    TCanvas fresh(121, 100);
    DrawLoadChart(fresh, history, 80);

    TCanvas reused(121, 100);
    // A flat curve in row 95 with the cursor at 12 puts curve, cursor and grid in other places
    // than the second drawing does, so leftovers would show.
    DrawLoadChart(reused, Filled(95), 12);
    DrawLoadChart(reused, history, 80);

    EXPECT_EQ(reused.Bitmap(), fresh.Bitmap()) << "nothing of the earlier chart remains";
    EXPECT_EQ(reused.PenPos(), QPoint(0, 0));
    EXPECT_EQ(reused.PenColor().rgb(), Curve);
}

}  // namespace

namespace {

struct DescriptionCase {
    const char* name;
    std::vector<int> loads;  // recorded from column 0 on; the rest of the history reads 100%
    // Columns from this count on are left out of the range, as their row 0 would read as 100%.
    int samples;
    int columns;
    const char* expected;
};

class LoadChartDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(LoadChartDescriptionTest, GivesTheLoadAndTheRangeShown) {
    const DescriptionCase& c = GetParam();
    LoadHistoryArray history{};  // row 0: what an empty column reads as
    for (std::size_t i = 0; i < c.loads.size(); ++i)
        history[i] = static_cast<std::uint8_t>(100 - c.loads[i]);
    EXPECT_EQ(LoadChartDescription(history, c.samples, 37, c.columns), c.expected);
}

// With 2 columns shown, the 90 in column 2 is out of sight and the range ends at 60%. A full
// history counts every column, so there the untouched rows of 0 do stand for 100%.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadChartDescriptionTest,
    ::testing::Values(DescriptionCase{"NoSampleYet", {}, 0, 121, "Memory load 37%"},
                      DescriptionCase{"EmptyColumnsLeftOut",
                                      {40, 35, 41},
                                      3,
                                      121,
                                      "Memory load 37%, 35% to 41% across the chart"},
                      DescriptionCase{"ColumnsBeyondTheSurfaceLeftOut",
                                      {50, 60, 90},
                                      3,
                                      2,
                                      "Memory load 37%, 50% to 60% across the chart"},
                      DescriptionCase{"FullHistory",
                                      {0},
                                      LoadHistoryLength,
                                      121,
                                      "Memory load 37%, 0% to 100% across the chart"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
