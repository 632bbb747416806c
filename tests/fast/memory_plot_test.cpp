// The memory charts as scenes: latency above bandwidth on one size axis, the caches through both.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/charts/bandwidth_plot_scene.h"
#include "app/charts/latency_plot_svg.h"
#include "app/charts/memory_chart_text.h"
#include "app/charts/memory_plot_scene.h"
#include "app/charts/size_axis_chart.h"

namespace {

constexpr std::uint64_t KiB = 1024, MiB = 1024 * KiB;

// Sizes double from 4 KiB to 16 MiB, which makes 13 points. Latency has three levels: 1.2 up to 32
// KiB, 4.0 up to 1 MiB and 90 beyond. The steps are derived from the latency curve, so they are
// detected only after the loop has filled it.
MemoryCurves SomeCurves() {
    MemoryCurves curves;
    curves.bandwidthHow = "1 thread, AVX2";
    for (std::uint64_t bytes = 4 * KiB; bytes <= 16 * MiB; bytes *= 2) {
        const bool inL1 = bytes <= 32 * KiB;
        curves.latency.push_back({bytes, inL1 ? 1.2 : bytes <= MiB ? 4.0 : 90.0});
        // Read the fastest, copy the slowest.
        curves.bandwidth.push_back(
            {bytes, inL1 ? 150e9 : 20e9, inL1 ? 80e9 : 15e9, inL1 ? 40e9 : 8e9});
    }
    curves.steps = sysinfo::DetectLatencySteps(curves.latency);
    return curves;
}

// Counts exact matches only: a label with an arrow added is a different text from the one without.
std::size_t Count(const PlotScene& scene, const std::string& text) {
    return std::size_t(std::count_if(scene.texts.begin(), scene.texts.end(),
                                     [&](const PlotText& t) { return t.text == text; }));
}

TEST(MemoryPlotScene, LatencyAboveBandwidthOnOneSizeAxis) {
    const MemoryCurves curves = SomeCurves();
    const std::vector<CacheMark> marks = {
        {32 * KiB, "L1d 32 KiB"}, {1 * MiB, "L2 1 MiB"}, {512 * MiB, "L3 512 MiB"}};
    const PlotScene scene = MemoryPlotScene(curves, marks, 4 * KiB, 64 * MiB, 720, 640);

    ASSERT_EQ(scene.curve.size(), curves.latency.size());
    ASSERT_EQ(scene.series.size(), 3u);
    const PlotSeries& read = scene.series[0];
    const PlotSeries& copy = scene.series[2];
    ASSERT_EQ(read.points.size(), curves.bandwidth.size());
    // y grows downwards, so the largest y is the lowest point of the latency curve, and whatever
    // belongs to the chart below must exceed it.
    const double lowestLatency =
        std::max_element(scene.curve.begin(), scene.curve.end(), [](auto a, auto b) {
            return a.y < b.y;
        })->y;
    for (std::size_t i = 0; i < scene.curve.size(); ++i) {
        EXPECT_DOUBLE_EQ(read.points[i].x, scene.curve[i].x);  // the same size, straight below
        EXPECT_GT(read.points[i].y, lowestLatency);            // in the lower chart
        EXPECT_LT(read.points[i].y, copy.points[i].y);         // faster is higher
    }
    // The axis reaches the last planned size before the curves do: 16 MiB is not the right edge.
    EXPECT_LT(scene.curve.back().x, scene.width - kChartRight - 10);
    // Each cache within the axis is a dashed line through both charts, named once; the one beyond
    // it is named at the edge.
    const auto dashes = std::count_if(scene.lines.begin(), scene.lines.end(),
                                      [](const PlotLine& l) { return l.ink == PlotInk::Cache; });
    // Two of the three caches lie within the 64 MiB axis and each has one line per chart: 2 * 2 =
    // 4.
    EXPECT_EQ(dashes, 4);
    EXPECT_EQ(Count(scene, "L1d 32 KiB"), 1u);
    EXPECT_EQ(Count(scene, "L3 512 MiB ->"), 1u);
    EXPECT_EQ(Count(scene, "Memory bandwidth by block size (1 thread, AVX2)"), 1u);
    for (const char* key : {"read", "write", "copy"}) EXPECT_EQ(Count(scene, key), 1u) << key;
    EXPECT_EQ(Count(scene, "block size (logarithmic)"), 1u);
    // One step is the rise from 1.2 to 4.0 after 32 KiB, the other the rise from 4.0 to 90 after 1
    // MiB.
    EXPECT_EQ(scene.steps.size(), 2u);

    const std::string svg = LatencyPlotSvg(scene);
    std::size_t polylines = 0;
    // Each search starts one past the last hit; starting on the hit itself would find it again
    // without end.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, 4u);  // latency, read, write, copy
    EXPECT_NE(svg.find(std::string("stroke=\"") + PlotInkColor(PlotInk::Copy)), std::string::npos);
}

TEST(BandwidthPlotScene, TheChartAloneFillsTheHeight) {
    const MemoryCurves curves = SomeCurves();
    const PlotScene scene = BandwidthPlotScene(curves.bandwidth, {{32 * KiB, "L1d 32 KiB"}},
                                               64 * MiB, "2 threads, SSE2", 720, 440);
    EXPECT_TRUE(scene.curve.empty());
    ASSERT_EQ(scene.series.size(), 3u);
    // Both start at the opposite end of the scene, so the first point within it replaces them. A
    // chart confined to the lower half of the 440 rows, from 220 down, would fail the check that
    // top is under 100.
    double top = scene.height, bottom = 0;
    for (const PlotSeries& s : scene.series)
        for (const PlotPoint& p : s.points)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    EXPECT_LT(top, 100);
    EXPECT_GT(bottom, 300);
    EXPECT_EQ(Count(scene, "L1d 32 KiB"), 1u);
    EXPECT_EQ(Count(scene, "GB/s"), 1u);
}

TEST(MemoryChartText, StatusFollowsTheMeasurement) {
    MemoryCurves curves;
    EXPECT_EQ(MemoryStatusText(curves, 40, 38, false, false),
              "Measuring latency: 0 of 40 block sizes...");
    // Default points are enough, since the text gives counts only. Once latency has all 40 sizes,
    // the status moves on to bandwidth.
    curves.latency.resize(40);
    EXPECT_EQ(MemoryStatusText(curves, 40, 38, false, false),
              "Measuring bandwidth: 0 of 38 block sizes...");
    curves.bandwidth.resize(38);
    EXPECT_EQ(MemoryStatusText(curves, 40, 38, true, false),
              "Measured: latency at 40 of 40 block sizes, bandwidth at 38 of 38 block sizes");
    // With both flags set the text begins with Stopped instead of Measured, and the counts are
    // those reached: 5 of 38.
    curves.bandwidth.resize(5);
    EXPECT_EQ(MemoryStatusText(curves, 40, 38, true, true),
              "Stopped: latency at 40 of 40 block sizes, bandwidth at 5 of 38 block sizes");
    EXPECT_EQ(MemoryChartDescription({}, {}), "Nothing measured yet.");
}

TEST(MemoryChartText, NamesTheStepsAndThePeaksByLevel) {
    platform::CacheTopology caches;
    caches.caches = {{1, platform::CacheKind::Data, 48 * KiB},
                     {2, platform::CacheKind::Unified, 1 * MiB}};
    // The step near 45 KiB agrees with the geometric mean of 32 and 64 KiB, the sizes on either
    // side of the rise: the square root of 2048 is about 45.3. The L1d peak of 150 GB/s comes from
    // the sizes up to 32 KiB, which fit in the 48 KiB cache. Reads run at 20e9 at each larger
    // size, so L2 and memory show the same peak.
    const std::string text = MemoryChartDescription(SomeCurves(), caches);
    EXPECT_EQ(text,
              "Latency 1.2 ns at 4 KiB to 90 ns at 16 MiB; steps near 45 KiB (L1d ends), 1 MiB (L2 "
              "ends). "
              "Peak read bandwidth: L1d 150.0 GB/s, L2 20.0 GB/s, memory 20.0 GB/s.");
}

}  // namespace
