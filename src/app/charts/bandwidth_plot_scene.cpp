#include "app/charts/bandwidth_plot_scene.h"

#include "app/charts/size_axis_chart.h"
#include "app/format/fixed_decimal.h"

namespace {

std::string GBpsText(double gbps) {
    return FixedDecimal(gbps, gbps < 1 ? 1 : 0);
}

struct Figure {
    PlotInk ink;
    const char* name;
    double sysinfo::BandwidthPoint::*bytesPerSecond;
};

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
    AddChartGrid(scene, x, y, GBpsText,
                 "Memory bandwidth by block size" + (how.empty() ? "" : " (" + how + ")"), "GB/s");
    // The key, right-aligned on the title's line: a stroke of each ink and its name.
    for (std::size_t i = 0; i < std::size(kFigures); ++i) {
        const double at = x.right - 150 + 52 * static_cast<double>(i);
        scene.lines.push_back({{at, top - 22}, {at + 16, top - 22}, kFigures[i].ink});
        scene.texts.push_back(
            {{at + 20, top - 18}, kFigures[i].name, PlotText::Anchor::Start, kFigures[i].ink});
    }
    for (const Figure& f : kFigures) {
        PlotSeries series{f.ink, {}};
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
