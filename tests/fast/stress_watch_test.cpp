// The stress run's watch: temperatures and throttle counts from sysfs trees of a desktop Intel, a
// desktop AMD and a machine with none; what a timeline adds up to; a short run's timeline; and
// how the summary shows them.
#include "diag/stress_watch.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "app/charts/latency_plot_svg.h"
#include "app/charts/stress_plot_scene.h"
#include "app/documents/stress_summary.h"
#include "diag/stress_run.h"
#include "platform/affinity.h"
#include "platform/thermal_sensors.h"

namespace {

using namespace std::chrono_literals;

std::string Tree(const char* name) {
    return std::string(KESTROVIA_FIXTURES) + "/sys/" + name;
}

TEST(ThermalSensors, ReadsEachKindOfMachine) {
    struct Case {
        const char* tree;
        std::vector<std::string> labels;
        std::optional<double> hottest;
        std::optional<std::uint64_t> core, package, total;
    };
    const std::vector<Case> cases{
        // The ACPI zone is warmer than nothing but is not the processor's: the package is hottest.
        {"intel_desktop",
         {"acpitz temp1", "coretemp Package id 0", "coretemp Core 0", "coretemp Core 1",
          "thermal_zone0 acpitz", "thermal_zone1 x86_pkg_temp"},
         62.0,
         7,
         9,
         16},
        // The drive is not the processor; a sensor reading -273 °C is not connected.
        {"amd_desktop", {"nvme Composite", "k10temp Tctl", "k10temp Tccd1"}, 71.25, {}, {}, {}},
        {"none", {}, {}, {}, {}, {}},
        {"no_such_tree", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const platform::ThermalReading reading = platform::ReadThermal(Tree(c.tree));
        std::vector<std::string> labels;
        for (const auto& t : reading.temperatures) labels.push_back(t.label);
        EXPECT_EQ(labels, c.labels) << c.tree;
        EXPECT_EQ(reading.HottestCelsius(), c.hottest) << c.tree;
        EXPECT_EQ(reading.coreThrottleCount, c.core) << c.tree;
        EXPECT_EQ(reading.packageThrottleCount, c.package) << c.tree;
        EXPECT_EQ(reading.ThrottleCount(), c.total) << c.tree;
    }
}

TEST(ThermalSensors, WithoutAProcessorSensorTheHottestOfAllCounts) {
    platform::ThermalReading reading;
    reading.temperatures = {{"nvme Composite", 41, false}, {"acpitz temp1", 35, false}};
    EXPECT_EQ(reading.HottestCelsius(), 41.0);
}

StressSecond Second(double endsAt, std::vector<double> clocks, std::optional<double> celsius = {},
                    std::optional<std::uint64_t> throttles = {}) {
    StressSecond second;
    second.endsAt = endsAt;
    second.seconds = 1;
    second.clockMhz = std::move(clocks);
    second.celsius = celsius;
    second.throttleEvents = throttles;
    return second;
}

// 4000 MHz at the start; the slowest thread decides each second.
std::vector<StressSecond> Timeline(int slowSeconds, double slowMhz) {
    std::vector<StressSecond> timeline{Second(1, {4100, 4000}, 50.5, 0)};
    int t = 2;
    for (int i = 0; i < slowSeconds; ++i, ++t)
        timeline.push_back(Second(t, {4000, slowMhz}, 80, 2));
    timeline.push_back(Second(t, {4000, 0}, 70.34, 3));  // one thread gave no figure
    return timeline;
}

TEST(StressWatchSummary, ClockHeldTemperaturesAndThrottling) {
    const StressWatch ten = SummariseWatch(Timeline(10, 3000));
    EXPECT_EQ(ten.startMhz, 4000.0);
    EXPECT_EQ(ten.lowestMhz, 3000.0);
    EXPECT_EQ(ten.lowestAt, 2.0);  // the first of the slow seconds
    EXPECT_DOUBLE_EQ(*ten.HeldPercent(), 75.0);
    EXPECT_EQ(ten.coolestCelsius, 50.5);
    EXPECT_EQ(ten.hottestCelsius, 80.0);
    EXPECT_EQ(ten.throttleEvents, 3u);
    EXPECT_TRUE(ten.Throttled());

    EXPECT_FALSE(SummariseWatch(Timeline(9, 3000)).Throttled());   // not long enough
    EXPECT_FALSE(SummariseWatch(Timeline(30, 3450)).Throttled());  // 86%: not low enough

    // A figureless second in the middle neither breaks nor extends the stretch.
    std::vector<StressSecond> gap{Second(1, {4000})};
    for (int t = 2; t < 13; ++t) gap.push_back(Second(t, {t == 7 ? 0.0 : 3000.0}));
    EXPECT_EQ(SummariseWatch(gap).longestSlowSeconds, 10.0);
    gap[6].clockMhz = {4000};  // a second at full clock does break it
    EXPECT_EQ(SummariseWatch(gap).longestSlowSeconds, 5.0);

    const StressWatch none = SummariseWatch({Second(1, {0}), Second(2, {0})});
    EXPECT_FALSE(none.HeldPercent());
    EXPECT_FALSE(none.hottestCelsius);
    EXPECT_FALSE(none.throttleEvents);
    EXPECT_FALSE(none.Throttled());
}

TEST(StressRun, TheWatchTakesClocksAndTheFixtureTemperature) {
    StressPlan plan;
    plan.threads = 2;
    plan.bytes = 2 * (4ull << 20);
    plan.duration = 600s;
    plan.passLimit = 2;
    plan.processors = platform::AllowedProcessors();
    plan.sysRoot = Tree("intel_desktop");
    const std::atomic<bool> noStop{false};
    const StressSummary summary = RunStress(plan, noStop, {});

    ASSERT_TRUE(summary.Passed());
    ASSERT_FALSE(summary.timeline.empty());  // a run shorter than a second keeps its part
    std::uint64_t verified = 0;
    for (const StressSecond& second : summary.timeline) {
        verified += second.bytesVerified;
        EXPECT_EQ(second.clockMhz.size(), 2u);
        EXPECT_EQ(second.celsius, 62.0);
        EXPECT_EQ(second.throttleEvents, 0u);  // the counters did not move
        EXPECT_EQ(second.errors, 0u);
    }
    EXPECT_EQ(verified, summary.figures.bytesVerified);
    // Each thread measured its clock as it began; a dependent add runs at a core's clock.
    for (const double mhz : summary.timeline.front().clockMhz) {
        EXPECT_GT(mhz, 100.0);
        EXPECT_LT(mhz, 10000.0);
    }
}

StressSummary MadeUpSummary() {
    StressSummary summary;
    summary.threads = 2;
    summary.pinnedTo = {0, 1};
    summary.duration = 14s;
    summary.figures.elapsed = 14s;
    summary.figures.bytesVerified = 1 << 20;
    summary.threadsStarted = 2;
    summary.bufferBytes = summary.bytesCovered = 1 << 20;
    summary.timeline = Timeline(12, 3000);
    summary.timeline[4].clockMhz = {2900, 2950};  // the lowest, at 0:05
    return summary;
}

TEST(StressWatchOutput, SummaryTextAndJson) {
    const std::string text = StressSummaryText(MadeUpSummary(), "");
    EXPECT_NE(text.find("  clock            held 72% of its start-of-run value (lowest 2900 MHz at "
                        "0:05), throttled\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  temperature      50.5 \u00b0C to 80.0 \u00b0C\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  throttle events  3\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find(
            "Throttled: the clock stayed below 85% of its start-of-run value for 12 s.\nPASS\n"),
        std::string::npos)
        << text;

    const QJsonObject stress =
        QJsonDocument::fromJson(QByteArray::fromStdString(StressSummaryJson(MadeUpSummary(), "")))
            .object()["stress"]
            .toObject();
    EXPECT_EQ(stress["verdict"].toString(), "PASS");  // throttling is not an error
    EXPECT_TRUE(stress["throttled"].toBool());
    EXPECT_EQ(stress["clock"].toObject()["lowestMhz"].toDouble(), 2900);
    EXPECT_EQ(stress["throttleEvents"].toInteger(), 3);
    const QJsonArray timeline = stress["timeline"].toArray();
    ASSERT_EQ(timeline.size(), 14);
    const QJsonObject last = timeline.last().toObject();
    EXPECT_EQ(last["clockMhz"].toArray(), (QJsonArray{4000, QJsonValue::Null}));
    EXPECT_EQ(last["lowestClockMhz"].toDouble(), 4000);
    EXPECT_EQ(last["celsius"].toDouble(), 70.3);  // one decimal

    StressProgress progress;
    progress.elapsed = 65s;
    progress.lowestClockMhz = 3012.4;
    progress.hottestCelsius = 71;
    EXPECT_EQ(StressProgressLine(progress, 10min),
              "1:05 of 10:00  passes 0  verified 0.0 MiB  errors 0  lowest clock 3012 MHz  hottest "
              "71.0 \u00b0C");
}

// Throughput, clock and, with a sensor, temperature: one trace each, a point per second with a
// figure, later seconds further right, and the hotter second higher up.
TEST(StressPlot, OneBandPerFigureOverTheSameSeconds) {
    const std::vector<StressSecond> timeline = Timeline(3, 3000);
    const PlotScene scene = StressPlotScene(timeline, 720, 560);
    ASSERT_EQ(scene.traces.size(), 3u);
    for (const auto& trace : scene.traces) {
        ASSERT_EQ(trace.size(), timeline.size());
        for (std::size_t i = 1; i < trace.size(); ++i) EXPECT_GT(trace[i].x, trace[i - 1].x);
        for (const PlotPoint& p : trace) {
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 560);
        }
    }
    const auto& temperature = scene.traces[2];
    EXPECT_LT(temperature[1].y, temperature[0].y);  // 80 above 50.5
    const std::string svg = LatencyPlotSvg(scene);
    std::size_t polylines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, 3u);

    std::vector<StressSecond> cold = timeline;
    for (StressSecond& s : cold) s.celsius.reset();
    EXPECT_EQ(StressPlotScene(cold, 720, 560).traces.size(), 2u);  // no sensor, no band
}

}  // namespace
