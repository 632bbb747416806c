// What every chart keeps to at any size the windows give it: texts inside the picture and clear of
// each other and of the curves, tick labels that read apart, no part-second rate drawn as a fall,
// and a stress band's axis no narrower than a tenth of its mean.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/charts/memory_plot_scene.h"
#include "app/charts/plot_room.h"
#include "app/charts/stress_plot_scene.h"
#include "sysinfo/processor_notes.h"

namespace {

constexpr std::uint64_t KiB = 1024, MiB = 1024 * KiB;

struct Size {
    double width, height;
};
// The memory window's charts at its usual size, on a 1600x1200 screen at scale 2, and on a
// 1280x800 screen at scale 2 (the least room a window gets); a wide, tall one.
constexpr Size kSizes[] = {{696, 520}, {760, 430}, {600, 240}, {1500, 1000}};

std::string Where(const PlotText& t) {
    return "'" + t.text + "' at " + std::to_string(t.at.x) + "," + std::to_string(t.at.y);
}

// Every text inside the picture; no two texts meet; none is crossed by a curve.
void ExpectTidy(const PlotScene& scene) {
    const PlotBox picture{0, 0, scene.width, scene.height};
    for (std::size_t i = 0; i < scene.texts.size(); ++i) {
        const PlotText& t = scene.texts[i];
        const PlotBox box = PlotTextBox(t);
        EXPECT_TRUE(box.Inside(picture)) << Where(t);
        for (std::size_t j = i + 1; j < scene.texts.size(); ++j)
            EXPECT_FALSE(box.Overlaps(PlotTextBox(scene.texts[j])))
                << Where(t) << " and " << Where(scene.texts[j]);
        PlotScene others = scene;
        others.texts.clear();
        EXPECT_TRUE(ClearOfScene(others, box)) << Where(t) << " lies on a curve";
    }
}

// A curve as a desktop measures it: a little noise, an L1 step, a long L2 climb whose step is
// found near 850 KiB, and memory from the L3's end up to the axis's last block.
MemoryCurves MeasuredCurves(std::uint64_t last) {
    MemoryCurves curves;
    curves.bandwidthHow = "1 thread, AVX-512";
    int i = 0;
    for (std::uint64_t bytes = 4 * KiB; bytes <= last; bytes *= 2, ++i) {
        const double noise = 1 + 0.03 * ((i % 3) - 1);
        const double ns = bytes <= 32 * KiB    ? 1.1
                          : bytes <= 512 * KiB ? 3.4
                          : bytes <= MiB       ? 7.0
                          : bytes <= 32 * MiB  ? 14
                                               : 95;
        curves.latency.push_back({bytes, ns * noise});
        curves.latency.push_back(
            {bytes * 3 / 2, ns * noise * (bytes >= 512 * KiB && bytes < MiB ? 1.5 : 1.02)});
        const double gbps = bytes <= 32 * KiB   ? 190
                            : bytes <= MiB      ? 95
                            : bytes <= 32 * MiB ? 45
                                                : 18;
        curves.bandwidth.push_back({bytes, gbps * 1e9 * noise, gbps * 0.6e9, gbps * 0.45e9});
    }
    curves.steps = sysinfo::DetectLatencySteps(curves.latency);
    return curves;
}

std::size_t Notes(const PlotScene& scene) {
    std::size_t notes = 0;
    for (const PlotText& t : scene.texts) notes += t.ink == PlotInk::Step;
    return notes;
}

TEST(ChartRoom, MemoryChartsKeepTheirTextsClearAtEverySize) {
    const std::vector<CacheMark> marks{{48 * KiB, "L1d 48 KiB"},
                                       {2 * MiB, "L2 2 MiB"},
                                       {32 * MiB, "L3 32 MiB"},
                                       {1024 * MiB, "L4 1 GiB"}};
    for (const std::uint64_t last : {256 * MiB, 16 * MiB}) {
        const MemoryCurves curves = MeasuredCurves(last);
        ASSERT_GE(curves.steps.size(), 2u);
        for (const Size& size : kSizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " to " +
                         std::to_string(last >> 20) + " MiB");
            const PlotScene scene =
                MemoryPlotScene(curves, marks, 4 * KiB, last, size.width, size.height);
            ExpectTidy(scene);
            if (size.height >= 430) {
                EXPECT_EQ(Notes(scene), curves.steps.size());  // every step named
            }
        }
    }
}

// A step at the right end of the curve: its note turns inwards, unit and all.
TEST(ChartRoom, AStepAtThePlotsEdgeKeepsItsWholeNote) {
    MemoryCurves curves;
    for (std::uint64_t bytes = 4 * KiB; bytes <= 256 * MiB; bytes *= 2)
        curves.latency.push_back({bytes, bytes < 128 * MiB ? 2.0 : 190.0});
    curves.steps = sysinfo::DetectLatencySteps(curves.latency);
    ASSERT_EQ(curves.steps.size(), 1u);
    const PlotScene scene = MemoryPlotScene(curves, {}, 4 * KiB, 256 * MiB, 696, 520);
    ExpectTidy(scene);
    ASSERT_EQ(Notes(scene), 1u);
    for (const PlotText& t : scene.texts)
        if (t.ink == PlotInk::Step) {
            EXPECT_EQ(t.text, "~" + sysinfo::RoughSizeText(curves.steps[0].bytes));
            EXPECT_LE(PlotTextBox(t).right, scene.width - 24) << Where(t);  // inside the plot
        }
}

std::vector<StressSecond> Seconds(const std::vector<double>& gbps, const std::vector<double>& mhz,
                                  double lastSeconds = 1) {
    std::vector<StressSecond> timeline;
    for (std::size_t i = 0; i < gbps.size(); ++i) {
        StressSecond s;
        s.seconds = i + 1 == gbps.size() ? lastSeconds : 1;
        s.endsAt = double(i) + s.seconds;
        s.bytesVerified = std::uint64_t(gbps[i] * 1e9 * s.seconds);
        s.clockMhz = {mhz[i % mhz.size()], mhz[i % mhz.size()] + 3};
        s.celsius = 70.0 + double(i % 4) * 0.25;
        timeline.push_back(s);
    }
    return timeline;
}

// The tick labels at the left of the band titled `title`, as numbers, top to bottom.
std::vector<std::string> BandTicks(const PlotScene& scene, const std::string& title) {
    double top = -1, next = scene.height;
    for (const PlotText& t : scene.texts) {
        if (t.text == title)
            top = t.at.y;
        else if (top >= 0 && t.anchor == PlotText::Anchor::Start && t.at.y > top && t.at.y < next &&
                 t.text.find(',') != std::string::npos)
            next = t.at.y;
    }
    std::vector<std::string> ticks;
    for (const PlotText& t : scene.texts)
        if (t.anchor == PlotText::Anchor::End && t.at.y > top && t.at.y < next)
            ticks.push_back(t.text);
    return ticks;
}

TEST(ChartRoom, StressBandsReadApartAndKeepTheirScale) {
    // Throughput that hovers round 0.22 GB/s; a clock 20 MHz wide round 4650 MHz.
    const std::vector<double> gbps{0.23, 0.21, 0.22, 0.24, 0.2, 0.22, 0.23, 0.21};
    const std::vector<double> mhz{4640, 4660, 4650, 4655};
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const PlotScene scene = StressPlotScene(Seconds(gbps, mhz), size.width, size.height);
        ExpectTidy(scene);
        for (const char* title :
             {"Verified, GB/s", "Slowest thread's clock, MHz", "Hottest sensor, \u00b0C"}) {
            const std::vector<std::string> ticks = BandTicks(scene, title);
            EXPECT_GE(ticks.size(), 2u) << title;
            EXPECT_EQ(std::set<std::string>(ticks.begin(), ticks.end()).size(), ticks.size())
                << title;
        }
        const std::vector<std::string> clock = BandTicks(scene, "Slowest thread's clock, MHz");
        ASSERT_GE(clock.size(), 2u);
        double low = 1e9, high = 0;
        for (const std::string& t : clock)
            low = std::min(low, std::atof(t.c_str())), high = std::max(high, std::atof(t.c_str()));
        EXPECT_LE(low, 4650 * 0.95);
        EXPECT_GE(high, 4650 * 1.05);
    }
}

// The run's last second is cut by its end: 0.05 s with nothing verified yet is no rate.
TEST(ChartRoom, APartSecondIsNoFallToZero) {
    const std::vector<StressSecond> timeline = Seconds({5.1, 5.2, 5.0, 0}, {4650}, 0.05);
    const PlotScene scene = StressPlotScene(timeline, 696, 520);
    ASSERT_EQ(scene.traces.size(), 3u);
    EXPECT_EQ(scene.traces[0].size(), 3u);  // the throughput: whole seconds only
    for (std::size_t i = 1; i < scene.traces[0].size(); ++i)
        EXPECT_NEAR(scene.traces[0][i].y, scene.traces[0][0].y, 30);
    EXPECT_EQ(scene.traces[1].size(), 4u);  // the clock of that part-second still counts
}

// The estimate the room is kept by is no narrower than what the painter draws.
TEST(ChartRoom, TheTextEstimateHoldsThePaintersText) {
    QFont font;
    font.setPixelSize(11);
    const QFontMetricsF metrics(font);
    for (const char* text :
         {"Memory bandwidth by block size (1 thread, AVX-512)", "~850 KiB", "~190 MiB",
          "L3 32 MiB ->", "Slowest thread's clock, MHz", "Hottest sensor, \u00b0C", "0.25",
          "block size (logarithmic)", "WMwm 4650"})
        EXPECT_GE(PlotTextWidth(text), metrics.horizontalAdvance(QString::fromUtf8(text))) << text;
}

TEST(ChartRoom, ABoxIsCrossedOnlyByASegmentThroughIt) {
    const PlotBox box{10, 10, 20, 20};
    EXPECT_TRUE(box.Crossed({0, 0}, {30, 30}));
    EXPECT_TRUE(box.Crossed({15, 15}, {15, 15}));
    EXPECT_FALSE(box.Crossed({0, 40}, {40, 30}));
    EXPECT_FALSE(box.Crossed({0, 0}, {5, 30}));
}

}  // namespace
