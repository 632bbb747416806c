#include "app/charts/size_axis_chart.h"

#include <algorithm>
#include <cmath>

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

void AddChartGrid(PlotScene& scene, const SizeAxis& x, const ValueAxis& y,
                  std::string (*valueText)(double), const std::string& title,
                  const std::string& valueName) {
    for (double e = x.minLog2; e <= x.maxLog2; ++e) {
        const double at = x.X(std::exp2(e));
        scene.lines.push_back({{at, y.top}, {at, y.bottom}, PlotInk::Grid});
    }
    for (double d = std::floor(y.minLog10 + 1e-9); d <= y.maxLog10; ++d)
        for (double m : {1.0, 2.0, 5.0}) {
            const double value = m * std::pow(10.0, d);
            if (std::log10(value) < y.minLog10 - 1e-9) continue;
            if (std::log10(value) > y.maxLog10 + 1e-9) break;
            const double at = y.Y(value);
            scene.lines.push_back({{x.left, at}, {x.right, at}, PlotInk::Grid});
            scene.texts.push_back(
                {{x.left - 6, at + 4}, valueText(value), PlotText::Anchor::End, PlotInk::Frame});
        }
    scene.lines.push_back({{x.left, y.top}, {x.left, y.bottom}, PlotInk::Frame});
    scene.lines.push_back({{x.left, y.bottom}, {x.right, y.bottom}, PlotInk::Frame});
    scene.texts.push_back({{x.left, y.top - 18}, title, PlotText::Anchor::Start, PlotInk::Frame});
    scene.texts.push_back(
        {{18, (y.top + y.bottom) / 2}, valueName, PlotText::Anchor::Middle, PlotInk::Frame, true});
}

void AddSizeLabels(PlotScene& scene, const SizeAxis& x, double bottom) {
    for (double e = x.minLog2; e <= x.maxLog2; e += 2)
        scene.texts.push_back({{x.X(std::exp2(e)), bottom + 16},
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
    for (std::size_t i = 0; i < caches.size(); ++i) {
        const double log2 = std::log2(static_cast<double>(caches[i].bytes));
        const double labelY = top + 12 + 12 * static_cast<double>(i % 3);
        if (log2 < x.minLog2) continue;
        if (log2 > x.maxLog2) {
            // Beyond the curve's end (a virtual machine may report its host's cache): named at the
            // edge, low down, where the latency curve never is at that end.
            if (labelled)
                scene.texts.push_back({{x.right - 3, bottom - 6},
                                       caches[i].label + " ->",
                                       PlotText::Anchor::End,
                                       PlotInk::Cache});
            continue;
        }
        const double at = x.X(static_cast<double>(caches[i].bytes));
        scene.lines.push_back({{at, top}, {at, bottom}, PlotInk::Cache});
        if (labelled)
            scene.texts.push_back(
                {{at + 3, labelY}, caches[i].label, PlotText::Anchor::Start, PlotInk::Cache});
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
