#pragma once
// The latency curve as a picture, described as plain shapes so that the window, the PNG and the
// SVG draw the very same thing. Both axes are logarithmic: block sizes double, and latencies run
// from about a nanosecond to a few hundred. Qt-free.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cache_topology.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"

struct PlotPoint {
    double x = 0, y = 0;
};

enum class PlotInk { Frame, Grid, Cache, Curve, Step, Read, Write, Copy };

// "#rrggbb"
const char* PlotInkColor(PlotInk ink);
// Of a line drawn in that ink: the caches' dashed marks and the key's strokes stand out.
double PlotLineWidth(PlotInk ink);

struct PlotLine {
    PlotPoint from, to;
    PlotInk ink = PlotInk::Frame;
};

struct PlotText {
    PlotPoint at;  // the baseline point the anchor refers to
    std::string text;
    enum class Anchor { Start, Middle, End } anchor = Anchor::Start;
    PlotInk ink = PlotInk::Frame;
    bool vertical = false;  // turned a quarter left (the latency axis title)
};

// Measured points in their own ink, joined in order and dotted like the curve.
struct PlotSeries {
    PlotInk ink = PlotInk::Curve;
    std::vector<PlotPoint> points;
};

struct PlotScene {
    double width = 0, height = 0;
    std::vector<PlotLine> lines;
    std::vector<PlotPoint> curve;  // the measured points, joined in order
    std::vector<PlotPoint> steps;  // where the curve climbs
    std::vector<PlotText> texts;
    std::vector<std::vector<PlotPoint>> traces;  // further curves, drawn as plain lines
    std::vector<PlotSeries> series;              // further measured curves (read, write, copy)
};

struct CacheMark {
    std::uint64_t bytes = 0;
    std::string label;  // "L1d 48 KiB"
};

// One mark for each reported data or unified cache: "L1d 48 KiB", "L2 1 MiB".
std::vector<CacheMark> ReportedCacheMarks(const platform::CacheTopology& caches);

// lastBytes: the largest block that will be measured, so that the axis stays put while the curve
// is still growing.
PlotScene LatencyPlotScene(const std::vector<sysinfo::LatencyPoint>& curve,
                           const std::vector<CacheMark>& caches,
                           const std::vector<sysinfo::LatencyStep>& steps, std::uint64_t lastBytes,
                           double width, double height);

struct SizeAxis;

// The latency chart between top and bottom over the size axis `x`: grid, frame and title, the
// curve (logarithmic, whole decades of nanoseconds) and its steps. Caches are marked separately.
void AddLatencyChart(PlotScene& scene, const SizeAxis& x, double top, double bottom,
                     const std::vector<sysinfo::LatencyPoint>& curve,
                     const std::vector<sysinfo::LatencyStep>& steps);

// "4K", "64K", "1M", "256M": the size axis's tick labels.
std::string ShortSizeText(std::uint64_t bytes);
