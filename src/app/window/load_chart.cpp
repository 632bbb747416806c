#include "app/window/load_chart.h"

#include <algorithm>

#include "toolkit/image.h"

namespace {

constexpr int LastColumn = LoadHistoryLength - 1;
constexpr int LastRow = 100;
constexpr int GridStep = 10;
constexpr int GridLinesEachSide = 14;

const QColor GridColor(122, 57, 1);
const QColor CursorColor(230, 254, 0);
const QColor CurveColor(90, 235, 0);

// Black at the top, then a red that deepens by one step per row.
QColor BackgroundColor(int row) {
    return QColor(std::max(0, row - 20), 0, 0);
}

void DrawBackground(TCanvas& canvas) {
    for (int y = 0; y <= LastRow; ++y) {
        const QColor color = BackgroundColor(y);
        for (int x = 0; x <= LastColumn; ++x) canvas.SetPixel(x, y, color);
    }
}

void DrawHorizontalGrid(TCanvas& canvas) {
    for (int y = 0; y <= LastRow; y += GridStep)
        for (int x = 0; x <= LastColumn; ++x) canvas.SetPixel(x, y, GridColor);
}

// The vertical lines are counted from the cursor, so they sweep along with it.
void DrawVerticalGridAndCursor(TCanvas& canvas, int P) {
    for (int y = 0; y <= LastRow; ++y) {
        for (int k = 1; k <= GridLinesEachSide; ++k) {
            canvas.SetPixel(P - k * GridStep, y, GridColor);
            canvas.SetPixel(P + k * GridStep, y, GridColor);
        }
        canvas.SetPixel(P - 1, y, CursorColor);
        canvas.SetPixel(P, y, CursorColor);
    }
}

void DrawCurve(TCanvas& canvas, const LoadHistoryArray& history) {
    canvas.SetPenColor(CurveColor);
    for (int x = 0; x <= LastColumn; ++x) canvas.LineTo(x, history[static_cast<std::size_t>(x)]);
    canvas.MoveTo(0, 0);  // where the next chart's curve starts
}

}  // namespace

void DrawLoadChart(TCanvas& canvas, const LoadHistoryArray& history, int P) {
    DrawBackground(canvas);
    DrawHorizontalGrid(canvas);
    DrawVerticalGridAndCursor(canvas, P);
    DrawCurve(canvas, history);
}

std::string LoadChartDescription(const LoadHistoryArray& history, int samples, int load,
                                 int columns) {
    std::string text = "Memory load " + std::to_string(load) + "%";
    const int shown = std::min({samples, columns, LoadHistoryLength});
    if (shown <= 0) return text;
    // Rows are 100 minus the load: the highest row is the lowest load.
    const auto [top, bottom] = std::minmax_element(history.begin(), history.begin() + shown);
    return text + ", " + std::to_string(100 - *bottom) + "% to " + std::to_string(100 - *top) +
           "% across the chart";
}
