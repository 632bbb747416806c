/*
 * Stacks the latency chart above the bandwidth chart over one shared size axis. The cache marks
 * come last, because their labels look for room around the curves and texts already in the scene.
 */
#include "app/charts/memory_plot_scene.h"

#include <algorithm>

#include "app/charts/bandwidth_plot_scene.h"
#include "app/charts/size_axis_chart.h"

namespace {

// Room for the second chart's title between the two.
constexpr double Gap = 44;

}  // namespace

PlotScene MemoryPlotScene(const MemoryCurves& curves, const std::vector<CacheMark>& caches,
                          std::uint64_t firstBytes, std::uint64_t lastBytes, double width,
                          double height) {
    PlotScene scene;
    scene.width = width;
    scene.height = height;
    // Spans at least one doubling, even if lastBytes is no larger than firstBytes.
    const SizeAxis x = MakeSizeAxis(firstBytes, std::max(lastBytes, firstBytes * 2), width);
    // Each chart keeps a height of at least 40, so in a very low window the picture runs past its
    // bottom edge.
    const double chart = std::max((height - kChartTop - Gap - kChartBottom) / 2, 40.0);
    const double latencyTop = kChartTop, latencyBottom = latencyTop + chart;
    const double bandwidthTop = latencyBottom + Gap, bandwidthBottom = bandwidthTop + chart;
    AddLatencyChart(scene, x, latencyTop, latencyBottom, curves.latency, curves.steps);
    AddBandwidthChart(scene, x, bandwidthTop, bandwidthBottom, curves.bandwidth,
                      curves.bandwidthHow);
    AddSizeLabels(scene, x, bandwidthBottom);
    AddCacheMarks(scene, x, caches, latencyTop, latencyBottom, true);
    AddCacheMarks(scene, x, caches, bandwidthTop, bandwidthBottom, false);
    return scene;
}
