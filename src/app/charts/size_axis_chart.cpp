#include "app/charts/size_axis_chart.h"

#include <algorithm>
#include <cmath>

#include "app/charts/plot_room.h"

double SizeAxis::X(double bytes) const {
    return left + (std::log2(bytes) - minLog2) / (maxLog2 - minLog2) * (right - left);
}

double ValueAxis::Y(double value) const {
    return bottom - (std::log10(value) - minLog10) / (maxLog10 - minLog10) * (bottom - top);
}

SizeAxis MakeSizeAxis(std::uint64_t firstBytes, std::uint64_t lastBytes, double sceneWidth) {
    SizeAxis axis;
    axis.left = kChartLeft;
    axis.right = sceneWidth - kChartRight;
    axis.minLog2 =
        std::floor(std::log2(static_cast<double>(std::max<std::uint64_t>(firstBytes, 1))));
    axis.maxLog2 =
        std::max(std::ceil(std::log2(static_cast<double>(std::max<std::uint64_t>(lastBytes, 1)))),
                 axis.minLog2 + 1);
    return axis;
}

namespace {

// The logarithm of the nearest 1, 2 or 5 times a power of ten at or below (down) or at or above
// (up) the value: the axis ends on a labelled line without a mostly empty decade.
double NiceLog10(double value, bool up) {
    const double decade = std::floor(std::log10(value));
    const double steps[] = {1, 2, 5, 10};
    if (up) {
        for (double m : steps)
            if (m * std::pow(10.0, decade) >= value * (1 - 1e-9))
                return std::log10(m * std::pow(10.0, decade));
    }
    for (int i = 3; i >= 0; --i)
        if (steps[i] * std::pow(10.0, decade) <= value * (1 + 1e-9))
            return std::log10(steps[i] * std::pow(10.0, decade));
    return decade;
}

}  // namespace

ValueAxis MakeValueAxis(const std::vector<double>& values, double fallbackLow, double fallbackHigh,
                        double top, double bottom) {
    double least = fallbackLow, most = fallbackHigh;
    bool any = false;
    for (double v : values) {
        if (!(v > 0)) continue;
        least = any ? std::min(least, v) : v;
        most = any ? std::max(most, v) : v;
        any = true;
    }
    ValueAxis axis;
    axis.top = top;
    axis.bottom = bottom;
    axis.minLog10 = NiceLog10(std::max(least, 0.01), false);
    axis.maxLog10 = NiceLog10(std::max(most, 0.01), true);
    // One value alone still gets a span: up to the next labelled line.
    if (axis.maxLog10 - axis.minLog10 < 0.3)
        axis.maxLog10 = NiceLog10(std::pow(10.0, axis.maxLog10) * 1.5, true);
    return axis;
}

namespace {

// A value label's height and a little air: labels closer than this would run into each other.
constexpr double LabelPitch = 15;

}  // namespace

void AddChartGrid(PlotScene& scene, const SizeAxis& x, const ValueAxis& y,
                  std::string (*valueText)(double), const std::string& title,
                  const std::string& valueName) {
    for (double e = x.minLog2; e <= x.maxLog2; ++e) {
        const double at = x.X(std::exp2(e));
        scene.lines.push_back({{at, y.top}, {at, y.bottom}, PlotInk::Grid});
    }
    // Lines at 1, 2 and 5 of each decade; labels at all three where the chart is tall enough, else
    // at each decade, else at every second one.
    const double perDecade = (y.bottom - y.top) / std::max(y.maxLog10 - y.minLog10, 1e-9);
    const bool allLabelled = perDecade * std::log10(2.0) >= LabelPitch;
    const int decadeStride = perDecade >= LabelPitch ? 1 : 2;
    for (double d = std::floor(y.minLog10 + 1e-9); d <= y.maxLog10; ++d)
        for (double m : {1.0, 2.0, 5.0}) {
            const double value = m * std::pow(10.0, d);
            if (std::log10(value) < y.minLog10 - 1e-9) continue;
            if (std::log10(value) > y.maxLog10 + 1e-9) break;
            const double at = y.Y(value);
            scene.lines.push_back({{x.left, at}, {x.right, at}, PlotInk::Grid});
            const bool labelled =
                allLabelled ||
                (m == 1 && static_cast<long long>(std::llround(d)) % decadeStride == 0);
            if (labelled)
                scene.texts.push_back({{x.left - 6, at + 4},
                                       valueText(value),
                                       PlotText::Anchor::End,
                                       PlotInk::Frame});
        }
    scene.lines.push_back({{x.left, y.top}, {x.left, y.bottom}, PlotInk::Frame});
    scene.lines.push_back({{x.left, y.bottom}, {x.right, y.bottom}, PlotInk::Frame});
    scene.texts.push_back({{x.left, y.top - 18}, title, PlotText::Anchor::Start, PlotInk::Frame});
    scene.texts.push_back(
        {{18, (y.top + y.bottom) / 2}, valueName, PlotText::Anchor::Middle, PlotInk::Frame, true});
}

void AddSizeLabels(PlotScene& scene, const SizeAxis& x, double bottom) {
    // Every second doubling, or every fourth where the labels would otherwise touch; low enough
    // to clear the lowest value label at the corner.
    const double perDoubling = (x.right - x.left) / std::max(x.maxLog2 - x.minLog2, 1.0);
    const double stride = 2 * perDoubling >= PlotTextWidth("256M") + 8 ? 2 : 4;
    for (double e = x.minLog2; e <= x.maxLog2; e += stride)
        scene.texts.push_back({{x.X(std::exp2(e)), bottom + 18},
                               ShortSizeText(static_cast<std::uint64_t>(std::exp2(e))),
                               PlotText::Anchor::Middle,
                               PlotInk::Frame});
    scene.texts.push_back({{(x.left + x.right) / 2, bottom + 36},
                           "block size (logarithmic)",
                           PlotText::Anchor::Middle,
                           PlotInk::Frame});
}

void AddCacheMarks(PlotScene& scene, const SizeAxis& x, const std::vector<CacheMark>& caches,
                   double top, double bottom, bool labelled) {
    const PlotBox plot{x.left + 2, top + 2, x.right - 2, bottom - 2};
    // Baselines down the chart from the mark's own row (three rows take turns, so that close marks
    // do not share one), then the rest: a label goes where the curves leave room.
    const auto rows = [&](std::size_t first) {
        std::vector<double> ys;
        for (double y = top + 12 + 12 * static_cast<double>(first); y < bottom; y += 12)
            ys.push_back(y);
        for (double y = top + 12; y < top + 12 + 12 * static_cast<double>(first) && y < bottom;
             y += 12)
            ys.push_back(y);
        return ys;
    };
    for (std::size_t i = 0; i < caches.size(); ++i) {
        const double log2 = std::log2(static_cast<double>(caches[i].bytes));
        if (log2 < x.minLog2) continue;
        if (log2 > x.maxLog2) {
            // Beyond the curve's end (a virtual machine may report its host's cache): named at the
            // edge, from low down, where the latency curve seldom is at that end.
            if (!labelled) continue;
            std::vector<PlotPoint> edge;
            for (double y = bottom - 6; y > top; y -= 12) edge.push_back({x.right - 3, y});
            PlaceText(scene, {{}, caches[i].label + " ->", PlotText::Anchor::End, PlotInk::Cache},
                      edge, plot);
            continue;
        }
        const double at = x.X(static_cast<double>(caches[i].bytes));
        scene.lines.push_back({{at, top}, {at, bottom}, PlotInk::Cache});
        if (!labelled) continue;
        std::vector<PlotPoint> right, left;
        for (const double y : rows(i % 3))
            right.push_back({at + 3, y}), left.push_back({at - 3, y});
        if (!PlaceText(scene, {{}, caches[i].label, PlotText::Anchor::Start, PlotInk::Cache}, right,
                       plot))
            PlaceText(scene, {{}, caches[i].label, PlotText::Anchor::End, PlotInk::Cache}, left,
                      plot);
    }
}

PlotScene SizeAxisScene(std::uint64_t firstBytes, std::uint64_t lastBytes,
                        const std::vector<CacheMark>& caches, double width, double height,
                        const AddSizeChart& addChart) {
    PlotScene scene;
    scene.width = width;
    scene.height = height;
    const SizeAxis x = MakeSizeAxis(firstBytes, lastBytes, width);
    const double top = kChartTop, bottom = height - kChartBottom;
    addChart(scene, x, top, bottom);
    AddSizeLabels(scene, x, bottom);
    AddCacheMarks(scene, x, caches, top, bottom, true);
    return scene;
}
