/*
 * Draws three bandwidth curves into a scene from one table that pairs an ink and a key label with
 * the measurement they stand for. The value axis is made first, from the figures of all three
 * curves, so they share one scale; grid, key and series then go into the scene. The stand-alone
 * picture passes the same drawing routine to the shared size-axis layout as a callback.
 */
#include "app/charts/bandwidth_plot_scene.h"

#include "app/charts/plot_room.h"
#include "app/charts/size_axis_chart.h"
#include "app/format/fixed_decimal.h"

namespace {

std::string GBpsText(double gbps) {
    // One decimal below 1 GB/s, none from there up: 0.5 keeps its fraction, which rounding to a
    // whole number would lose.
    return FixedDecimal(gbps, gbps < 1 ? 1 : 0);
}

struct Figure {
    PlotInk ink;
    const char* name;
    double sysinfo::BandwidthPoint::*bytesPerSecond;
};

// The order here is the key's order from left to right and the order in which the series are
// added.
constexpr Figure kFigures[] = {
    {PlotInk::Read, "read", &sysinfo::BandwidthPoint::readBytesPerSecond},
    {PlotInk::Write, "write", &sysinfo::BandwidthPoint::writeBytesPerSecond},
    {PlotInk::Copy, "copy", &sysinfo::BandwidthPoint::copyBytesPerSecond},
};

}  // namespace

std::string BandwidthHowText(const sysinfo::BandwidthOptions& options) {
    return std::to_string(options.threads) + (options.threads == 1 ? " thread, " : " threads, ") +
           sysinfo::VectorWidthName(options.width);
}

void AddBandwidthChart(PlotScene& scene, const SizeAxis& x, double top, double bottom,
                       const std::vector<sysinfo::BandwidthPoint>& curve, const std::string& how) {
    std::vector<double> figures;
    for (const auto& p : curve)
        for (const Figure& f : kFigures) figures.push_back(p.*f.bytesPerSecond / 1e9);
    const ValueAxis y = MakeValueAxis(figures, 1, 100, top, bottom);
    const std::string title =
        "Memory bandwidth by block size" + (how.empty() ? "" : " (" + how + ")");
    AddChartGrid(scene, x, y, GBpsText, title, "GB/s");
    // The key, right-aligned on the title's line: a stroke of each ink and its name; on a line of
    // its own under the title where the two would meet.
    const double keyLeft = x.right - 150;
    // With x.left 60 and x.right 600 the key starts at 450: a title 378 wide ends, with its gap of
    // 12, exactly there and shares its line, while one of 379 moves the key down 14.
    const double keyBaseline = x.left + PlotTextWidth(title) + 12 > keyLeft ? top - 4 : top - 18;
    for (std::size_t i = 0; i < std::size(kFigures); ++i) {
        const double at = keyLeft + 52 * static_cast<double>(i);
        scene.lines.push_back({{at, keyBaseline - 4}, {at + 16, keyBaseline - 4}, kFigures[i].ink});
        scene.texts.push_back(
            {{at + 20, keyBaseline}, kFigures[i].name, PlotText::Anchor::Start, kFigures[i].ink});
    }
    for (const Figure& f : kFigures) {
        PlotSeries series{f.ink, {}};
        // A figure of zero or less has no place on a logarithmic axis, so its point is left out
        // and the line joins its neighbours.
        for (const auto& p : curve)
            if (p.*f.bytesPerSecond > 0)
                series.points.push_back(
                    {x.X(static_cast<double>(p.bytes)), y.Y(p.*f.bytesPerSecond / 1e9)});
        scene.series.push_back(std::move(series));
    }
}

PlotScene BandwidthPlotScene(const std::vector<sysinfo::BandwidthPoint>& curve,
                             const std::vector<CacheMark>& caches, std::uint64_t lastBytes,
                             const std::string& how, double width, double height) {
    return SizeAxisScene(curve, lastBytes, caches, width, height,
                         [&](PlotScene& scene, const SizeAxis& x, double top, double bottom) {
                             AddBandwidthChart(scene, x, top, bottom, curve, how);
                         });
}
