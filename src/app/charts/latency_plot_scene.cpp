/*
 * Turns latency points, steps and cache sizes into the plain shapes of a PlotScene, and holds the
 * colour and line width of each ink. LatencyPlotScene leaves the axis to SizeAxisScene and hands
 * it a callback that draws the chart between the top and bottom it is given. In AddLatencyChart
 * the order matters: the steps read their heights off the curve already in the scene, and the
 * notes are fitted around both.
 */
#include "app/charts/latency_plot_scene.h"

#include <cmath>

#include "app/charts/plot_room.h"
#include "app/charts/size_axis_chart.h"
#include "app/format/fixed_decimal.h"
#include "sysinfo/processor_notes.h"

namespace {

// Ticks below 1 ns, such as 0.5, need the decimal; from 1 up they are whole numbers (1, 2 or 5
// times a power of ten).
std::string NsText(double ns) {
    return FixedDecimal(ns, ns < 1 ? 1 : 0);
}

// The curve's height at x, between the drawn points around it.
PlotPoint OnCurve(const std::vector<PlotPoint>& curve, double x) {
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        const PlotPoint& a = curve[i];
        const PlotPoint& b = curve[i + 1];
        if (x < a.x || x > b.x) continue;
        // Two points at the same x would divide by zero, so the first one's height is taken.
        // Otherwise linear in drawn coordinates: from (100, 80) to (140, 60), x = 110 gives t =
        // 0.25 and y = 75.
        const double t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
        return {x, a.y + t * (b.y - a.y)};
    }
    // No segment holds x, as with a curve of a single point: the last point's height stands in, or
    // 0 without a curve.
    return {x, curve.empty() ? 0 : curve.back().y};
}

}  // namespace

// There is no default case, so that a compiler can warn about an ink without a colour; black is
// left for values outside the enumeration.
const char* PlotInkColor(PlotInk ink) {
    switch (ink) {
        case PlotInk::Frame:
            return "#202020";
        case PlotInk::Grid:
            return "#dddddd";
        case PlotInk::Cache:
            return "#c05010";
        case PlotInk::Curve:
            return "#1050b0";
        case PlotInk::Step:
            return "#108030";
        case PlotInk::Read:
            return "#1050b0";
        case PlotInk::Write:
            return "#b02030";
        case PlotInk::Copy:
            return "#209060";
    }
    return "#000000";
}

// Used for the scene's straight lines; the SVG writer gives curves and rings widths of their own.
double PlotLineWidth(PlotInk ink) {
    switch (ink) {
        case PlotInk::Cache:
            return 1.5;
        case PlotInk::Read:
        case PlotInk::Write:
        case PlotInk::Copy:
            return 2;
        default:
            return 1;
    }
}

std::vector<CacheMark> ReportedCacheMarks(const platform::CacheTopology& caches) {
    std::vector<CacheMark> marks;
    for (const platform::CacheInfo& c : caches.caches) {
        if (c.kind == platform::CacheKind::Instruction) continue;
        // Only a pure data cache gets the "d"; a unified one is plain "L2".
        const std::string name =
            "L" + std::to_string(c.level) + (c.kind == platform::CacheKind::Data ? "d" : "");
        marks.push_back({c.sizeBytes, name + " " + sysinfo::ByteSizeText(c.sizeBytes)});
    }
    return marks;
}

std::string ShortSizeText(std::uint64_t bytes) {
    // The largest unit that divides the size exactly, so nothing is rounded: 1536 KiB is no whole
    // number of MiB and becomes "1536K", and 1000 stays "1000".
    if (bytes >= (1ull << 30) && bytes % (1ull << 30) == 0)
        return std::to_string(bytes >> 30) + "G";
    if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0)
        return std::to_string(bytes >> 20) + "M";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + "K";
    return std::to_string(bytes);
}

void AddLatencyChart(PlotScene& scene, const SizeAxis& x, double top, double bottom,
                     const std::vector<sysinfo::LatencyPoint>& curve,
                     const std::vector<sysinfo::LatencyStep>& steps) {
    std::vector<double> latencies;
    for (const auto& p : curve) latencies.push_back(p.nsPerLoad);
    // 1 and 100 ns bound the axis only while there is no positive latency, so an empty chart still
    // has a grid.
    const ValueAxis y = MakeValueAxis(latencies, 1, 100, top, bottom);
    AddChartGrid(scene, x, y, NsText, "Memory latency by block size", "ns per load");
    for (const auto& p : curve)
        scene.curve.push_back({x.X(static_cast<double>(p.bytes)), y.Y(p.nsPerLoad)});
    // The scene may already hold steps, so this chart's own are found from this offset on.
    const std::size_t firstStep = scene.steps.size();
    for (const auto& s : steps)
        scene.steps.push_back(OnCurve(scene.curve, x.X(static_cast<double>(s.bytes))));
    // Each step's size beside its ring, where neither the curve nor another note is: first below
    // to the right (the curve has climbed away there), then further out and on the other sides.
    const PlotBox plot{x.left + 2, top + 2, x.right - 2, bottom - 2};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const PlotPoint at = scene.steps[firstStep + i];
        const std::string note = "~" + sysinfo::RoughSizeText(steps[i].bytes);
        const double width = PlotTextWidth(note);
        std::vector<PlotPoint> candidates;
        // y grows downwards and the points are baselines, hence the extra 8 below. At d = 6 a note
        // on the right starts just where the ring's box ends, and boxes that merely touch do not
        // overlap. Notes on the left are moved by their width as well, since all are anchored at
        // their start.
        for (const double d : {6.0, 14.0, 26.0, 42.0}) {
            candidates.push_back({at.x + d, at.y + d + 8});
            candidates.push_back({at.x - d - width, at.y - d - 3});
            candidates.push_back({at.x + d, at.y - d - 3});
            candidates.push_back({at.x - d - width, at.y + d + 8});
        }
        // A note that fits nowhere is dropped and its ring stays; one that is placed becomes an
        // obstacle for the next.
        PlaceText(scene, {{}, note, PlotText::Anchor::Start, PlotInk::Step}, candidates, plot);
    }
}

PlotScene LatencyPlotScene(const std::vector<sysinfo::LatencyPoint>& curve,
                           const std::vector<CacheMark>& caches,
                           const std::vector<sysinfo::LatencyStep>& steps, std::uint64_t lastBytes,
                           double width, double height) {
    return SizeAxisScene(curve, lastBytes, caches, width, height,
                         [&](PlotScene& scene, const SizeAxis& x, double top, double bottom) {
                             AddLatencyChart(scene, x, top, bottom, curve, steps);
                         });
}
