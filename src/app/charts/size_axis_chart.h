#pragma once
// What the memory charts share: one logarithmic block-size axis, logarithmic value axes ticked at
// 1, 2 and 5 of each decade, and the reported caches drawn across a chart, so that charts stacked
// over the same width line up size for size. Qt-free.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/charts/latency_plot_scene.h"
#include "sysinfo/latency_curve.h"

// The scene's width less these margins holds every chart's plotting area; its height less these
// holds the charts, with room for the first title above and the size labels below.
inline constexpr double kChartLeft = 64, kChartRight = 24;
inline constexpr double kChartTop = 40, kChartBottom = 48;

struct SizeAxis {
    double left = 0, right = 0;
    double minLog2 = 0, maxLog2 = 1;
    double X(double bytes) const;
};

// From the power of two at or below firstBytes to the one at or above lastBytes.
SizeAxis MakeSizeAxis(std::uint64_t firstBytes, std::uint64_t lastBytes, double sceneWidth);

struct ValueAxis {
    double top = 0, bottom = 0;
    double minLog10 = 0, maxLog10 = 1;
    double Y(double value) const;
};

// From the 1, 2 or 5 times a power of ten at or below the least value to the one at or above the
// most; without values, fallbackLow to fallbackHigh.
ValueAxis MakeValueAxis(const std::vector<double>& values, double fallbackLow, double fallbackHigh,
                        double top, double bottom);

// The grid of a chart (a line every doubling of the size, and at 1, 2 and 5 of each decade of the
// value, labelled by valueText), its frame, its title above it and the value axis's name beside it.
void AddChartGrid(PlotScene& scene, const SizeAxis& x, const ValueAxis& y,
                  std::string (*valueText)(double), const std::string& title,
                  const std::string& valueName);

// The size tick labels under a chart (every second doubling) and the size axis's name.
void AddSizeLabels(PlotScene& scene, const SizeAxis& x, double bottom);

// A dashed line for each reported cache across the chart; labelled along its top when `labelled`
// (a cache beyond the axis is then named at its lower right corner).
void AddCacheMarks(PlotScene& scene, const SizeAxis& x, const std::vector<CacheMark>& caches,
                   double top, double bottom, bool labelled);

// Draws one chart between top and bottom over the size axis.
using AddSizeChart =
    std::function<void(PlotScene& scene, const SizeAxis& x, double top, double bottom)>;

// One chart alone in a scene, as --latency --plot and --bandwidth --plot draw it: the chart over
// firstBytes to lastBytes, the size labels under it and the caches marked and labelled through it.
PlotScene SizeAxisScene(std::uint64_t firstBytes, std::uint64_t lastBytes,
                        const std::vector<CacheMark>& caches, double width, double height,
                        const AddSizeChart& addChart);

// The same over a measured curve (points with `bytes`, ascending): from its first point, or the
// first block while there is none, to its last point or lastBytes, the largest that will be
// measured, so that the axis stays put while the curve grows.
template <class Point>
PlotScene SizeAxisScene(const std::vector<Point>& curve, std::uint64_t lastBytes,
                        const std::vector<CacheMark>& caches, double width, double height,
                        const AddSizeChart& addChart) {
    const std::uint64_t first = curve.empty() ? sysinfo::LatencyFirstBlock : curve.front().bytes;
    const std::uint64_t last =
        std::max<std::uint64_t>(lastBytes, curve.empty() ? first * 2 : curve.back().bytes);
    return SizeAxisScene(first, last, caches, width, height, addChart);
}
