/*
 * Turns a latency curve, the reported cache sizes and the detected steps into lines, texts and
 * points in scene coordinates, ready for a painter. LatencyPlotScene first fixes the plotting area
 * and both logarithmic ranges, because all positions read from the data go through the same Axes.
 * Grid, frame and titles are added next, then the cache marks, then the curve, and last the steps,
 * which are placed on the curve points already converted. The colours, cache marks and size texts
 * come from helpers that can be called on their own.
 */
#include "app/latency/latency_plot_scene.h"

#include <algorithm>
#include <cmath>

#include "app/output/fixed_decimal.h"
#include "sysinfo/processor_notes.h"

namespace {

// Room for the labels around the plotting area: a scene of 720 by 440 leaves x from 64 to 696 and
// y from 40 to 392.
constexpr double MarginLeft = 64, MarginRight = 24, MarginTop = 40, MarginBottom = 48;

// Ticks of 0.2 and 0.5 keep one decimal; from 1 ns up the ticks are whole numbers.
std::string NsText(double ns) {
    return FixedDecimal(ns, ns < 1 ? 1 : 0);
}

// Both ranges must be wider than zero, since X and Y divide by them, and the values passed in must
// be above zero for their logarithms.
struct Axes {
    double left, right, top, bottom;
    double minLogX, maxLogX, minLogY, maxLogY;

    // With left 64, right 696 and an axis from 4 KiB (12) to 64 MiB (26), 512 KiB (19) lies half
    // way, at x = 380.
    double X(double bytes) const {
        return left + (std::log2(bytes) - minLogX) / (maxLogX - minLogX) * (right - left);
    }
    // Scene y grows downwards, so a larger latency is subtracted from the bottom: on an axis from
    // 1 to 100 ns between y 392 and 40, 10 ns lands at 216.
    double Y(double ns) const {
        return bottom - (std::log10(ns) - minLogY) / (maxLogY - minLogY) * (bottom - top);
    }
};

// 1, 2, 5, 10, 20, 50, ... spanning the latencies: whole decades, so the ticks read well.
void LatencyRange(const std::vector<sysinfo::LatencyPoint>& curve, double& low, double& high) {
    // Used as they are while no point has been measured: two decades, 1 to 100 ns.
    double least = 1, most = 100;
    if (!curve.empty()) {
        least = most = curve.front().nsPerLoad;
        for (const auto& p : curve) {
            least = std::min(least, p.nsPerLoad);
            most = std::max(most, p.nsPerLoad);
        }
    }
    // The floor of 0.01 keeps the logarithm finite for a latency of zero. Latencies from 1.2 to 85
    // ns give 0 and 2.
    low = std::floor(std::log10(std::max(least, 0.01)));
    // A flat curve at exactly 10 ns would give 1 and 1; the extra decade keeps Axes::Y from
    // dividing by zero.
    high = std::max(std::ceil(std::log10(std::max(most, 0.01))), low + 1);
}

// The curve's height at x, between the drawn points around it.
PlotPoint OnCurve(const std::vector<PlotPoint>& curve, double x) {
    // Expects the points in ascending x, as the block sizes are measured.
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        const PlotPoint& a = curve[i];
        const PlotPoint& b = curve[i + 1];
        if (x < a.x || x > b.x) continue;
        // Two points at the same x would divide by zero, so the first one's height is taken.
        const double t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
        return {x, a.y + t * (b.y - a.y)};
    }
    // No segment holds x, as with a single point: the last point's height is used, or 0 for an
    // empty curve.
    return {x, curve.empty() ? 0 : curve.back().y};
}

}  // namespace

const char* PlotInkColor(PlotInk ink) {
    switch (ink) {
        case PlotInk::Frame: return "#202020";
        case PlotInk::Grid: return "#dddddd";
        case PlotInk::Cache: return "#c05010";
        case PlotInk::Curve: return "#1050b0";
        case PlotInk::Step: return "#108030";
    }
    // Reached only by a value the switch does not list. Having no default there lets a compiler
    // warn when a new ink is left out.
    return "#000000";
}

std::vector<CacheMark> ReportedCacheMarks(const platform::CacheTopology& caches) {
    std::vector<CacheMark> marks;
    for (const platform::CacheInfo& c : caches.caches) {
        // The curve times loads of data, so instruction caches would mark nothing on it.
        if (c.kind == platform::CacheKind::Instruction) continue;
        const std::string name = "L" + std::to_string(c.level) + (c.kind == platform::CacheKind::Data ? "d" : "");
        marks.push_back({c.sizeBytes, name + " " + sysinfo::ByteSizeText(c.sizeBytes)});
    }
    return marks;
}

// Uses the largest unit that divides the size exactly, so nothing is rounded: 1 MiB gives "1M",
// 1.5 MiB gives "1536K" and 1000 bytes give "1000".
std::string ShortSizeText(std::uint64_t bytes) {
    if (bytes >= (1ull << 30) && bytes % (1ull << 30) == 0) return std::to_string(bytes >> 30) + "G";
    if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0) return std::to_string(bytes >> 20) + "M";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + "K";
    return std::to_string(bytes);
}

// lastBytes is the largest size still to come, so the size axis keeps its length while points
// arrive; the latency axis follows the points measured so far.
PlotScene LatencyPlotScene(const std::vector<sysinfo::LatencyPoint>& curve, const std::vector<CacheMark>& caches,
                           const std::vector<sysinfo::LatencyStep>& steps, std::uint64_t lastBytes, double width,
                           double height) {
    PlotScene scene;
    scene.width = width;
    scene.height = height;
    // The four zeros are the logarithmic limits; they must be filled in below before X or Y is
    // called.
    Axes axes{MarginLeft, width - MarginRight, MarginTop, height - MarginBottom, 0, 0, 0, 0};
    const std::uint64_t first = curve.empty() ? sysinfo::LatencyFirstBlock : curve.front().bytes;
    std::uint64_t last = std::max<std::uint64_t>(lastBytes, curve.empty() ? first * 2 : curve.back().bytes);
    axes.minLogX = std::floor(std::log2(static_cast<double>(first)));
    // Rounded up to a whole doubling and at least one wide: 4 KiB to 3 MiB runs from 12 to 22.
    axes.maxLogX = std::max(std::ceil(std::log2(static_cast<double>(last))), axes.minLogX + 1);
    LatencyRange(curve, axes.minLogY, axes.maxLogY);

    const auto line = [&](PlotPoint a, PlotPoint b, PlotInk ink) { scene.lines.push_back({a, b, ink}); };
    const auto text = [&](PlotPoint at, std::string s, PlotText::Anchor anchor, PlotInk ink) {
        scene.texts.push_back({at, std::move(s), anchor, ink, false});
    };

    // Size ticks every doubling, labelled every second one.
    for (double e = axes.minLogX; e <= axes.maxLogX; ++e) {
        const double x = axes.X(std::exp2(e));
        line({x, axes.top}, {x, axes.bottom}, PlotInk::Grid);
        // Counted from the left edge, so the first tick is labelled whatever its power: 4K, 16K,
        // 64K.
        if (static_cast<long>(e - axes.minLogX) % 2 == 0)
            text({x, axes.bottom + 16}, ShortSizeText(static_cast<std::uint64_t>(std::exp2(e))),
                 PlotText::Anchor::Middle, PlotInk::Frame);
    }
    // Latency ticks at 1, 2 and 5 of each decade.
    for (double d = axes.minLogY; d <= axes.maxLogY; ++d)
        for (double m : {1.0, 2.0, 5.0}) {
            const double ns = m * std::pow(10.0, d);
            // The top decade adds only its first tick: with a maximum of 2, 100 is drawn and 200
            // is not. The small allowance keeps rounding from losing the top tick itself.
            if (std::log10(ns) > axes.maxLogY + 1e-9) break;
            const double y = axes.Y(ns);
            line({axes.left, y}, {axes.right, y}, PlotInk::Grid);
            text({axes.left - 6, y + 4}, NsText(ns), PlotText::Anchor::End, PlotInk::Frame);
        }
    line({axes.left, axes.top}, {axes.left, axes.bottom}, PlotInk::Frame);
    line({axes.left, axes.bottom}, {axes.right, axes.bottom}, PlotInk::Frame);
    text({width / 2, axes.bottom + 36}, "block size (logarithmic)", PlotText::Anchor::Middle, PlotInk::Frame);
    // Added directly, because the text helper passes false as the last field and this text needs
    // true.
    scene.texts.push_back({{18, (axes.top + axes.bottom) / 2}, "ns per load", PlotText::Anchor::Middle,
                           PlotInk::Frame, true});
    text({axes.left, 22}, "Memory latency by block size", PlotText::Anchor::Start, PlotInk::Frame);

    // What the processor reports, labelled along the top of the plot.
    for (std::size_t i = 0; i < caches.size(); ++i) {
        const double bytes = static_cast<double>(caches[i].bytes);
        // Labels cycle through three rows 12 apart, at y 52, 64, 76 and then 52 again, so that
        // neighbouring caches do not overprint each other.
        const double labelY = axes.top + 12 + 12 * static_cast<double>(i % 3);
        if (std::log2(bytes) < axes.minLogX) continue;
        if (std::log2(bytes) > axes.maxLogX) {
            // Beyond the curve's end (a virtual machine may report its host's cache): named at the edge.
            text({axes.right - 3, labelY}, caches[i].label + " ->", PlotText::Anchor::End, PlotInk::Cache);
            continue;
        }
        const double x = axes.X(bytes);
        line({x, axes.top}, {x, axes.bottom}, PlotInk::Cache);
        text({x + 3, labelY}, caches[i].label, PlotText::Anchor::Start, PlotInk::Cache);
    }

    for (const auto& p : curve) scene.curve.push_back({axes.X(static_cast<double>(p.bytes)), axes.Y(p.nsPerLoad)});
    for (const auto& s : steps) {
        // Interpolated between scene points rather than sizes and latencies, so the mark sits on
        // the straight line drawn between them.
        const PlotPoint at = OnCurve(scene.curve, axes.X(static_cast<double>(s.bytes)));
        scene.steps.push_back(at);
        text({at.x + 6, at.y + 14}, "~" + sysinfo::RoughSizeText(s.bytes), PlotText::Anchor::Start, PlotInk::Step);
    }
    return scene;
}
