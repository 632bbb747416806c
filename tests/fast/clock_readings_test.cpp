// The clock measured on a worker: who gets which reading, and a window gone before it comes back.
#include "app/window/clock_readings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/process_until.h"
#include "sysinfo/core_clock.h"
#include "toolkit/thread.h"

namespace {

using namespace std::chrono_literals;

// Measurement n returns the figure "n" once the test has released it.
std::atomic<int> begun{0};
// Holds the highest measurement number let go: 0 holds back every measurement, and 2 frees
// measurements 1 and 2 together.
std::atomic<int> released{0};

// Runs on the worker thread. The atomic increment gives each call its own number, starting at 1,
// so the figure tells a test which measurement a callback was handed.
CoreClockReading GatedMeasurement() {
    const int n = ++begun;
    // The deadline lets the worker end by itself if a test stops before releasing it.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (released.load() < n && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    return {std::to_string(n), double(n)};
}

class ClockReadingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        begun = 0;
        released = 0;
        runningBefore = TThread::RunningCount();
    }
    void TearDown() override {
        // Higher than the number of measurements a test here starts, so a worker still held after
        // a failed ASSERT can leave. The wait has to follow, because the next SetUp zeroes the
        // counters that such a worker still reads.
        released = 1000;
        EXPECT_TRUE(
            ProcessMessagesUntil([this] { return TThread::RunningCount() == runningBefore; }));
    }
    int runningBefore = 0;
};

TEST_F(ClockReadingsTest, AnAskWhileMeasuringWaitsForTheNextMeasurementAndTheLastAskCounts) {
    ClockReadings clock(&GatedMeasurement);
    std::vector<std::string> activation, ramInfo, replaced;
    clock.Ask(ClockUse::Activation,
              [&](const CoreClockReading& r) { activation.push_back(r.figure); });
    // Waiting here makes the order certain: both RamInfo asks below come after measurement 1
    // began.
    ASSERT_TRUE(ProcessMessagesUntil([] { return begun == 1; }));
    // The next ask for the same use takes this one's place before measurement 2 begins, so this
    // callback stays silent.
    clock.Ask(ClockUse::RamInfo, [&](const CoreClockReading& r) { replaced.push_back(r.figure); });
    clock.Ask(ClockUse::RamInfo, [&](const CoreClockReading& r) { ramInfo.push_back(r.figure); });
    EXPECT_TRUE(clock.Awaited(ClockUse::Activation));
    EXPECT_TRUE(clock.Awaited(ClockUse::RamInfo));
    EXPECT_EQ(clock.Latest().figure, "");

    released = 1;
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !activation.empty(); }));
    EXPECT_EQ(activation, std::vector<std::string>{"1"});
    EXPECT_EQ(clock.CoreClockText(), "1");
    EXPECT_EQ(clock.Latest().figure, "1");
    EXPECT_FALSE(clock.Awaited(ClockUse::Activation));
    EXPECT_TRUE(ramInfo.empty()) << "it was asked after measurement 1 began";
    ASSERT_TRUE(ProcessMessagesUntil([] { return begun == 2; }));

    released = 2;
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !ramInfo.empty(); }));
    EXPECT_EQ(ramInfo, std::vector<std::string>{"2"});
    EXPECT_TRUE(replaced.empty());
    EXPECT_EQ(activation.size(), 1u);
    EXPECT_FALSE(clock.Awaited(ClockUse::RamInfo));
    // Nobody waits: no third measurement.
    ProcessMessagesFor(50ms);
    EXPECT_EQ(begun, 2);
}

TEST_F(ClockReadingsTest, TwoUsesAskedBeforeAMeasurementBeginsShareIt) {
    // A measurement under way takes no new asks, so both wait for the one after it.
    ClockReadings clock(&GatedMeasurement);
    // Counts the callbacks handed figure "2", so an ask served from measurement 1 adds nothing to
    // it.
    int told = 0;
    clock.Ask(ClockUse::Activation, [&](const CoreClockReading&) {});
    clock.Ask(ClockUse::Activation, [&](const CoreClockReading& r) { told += r.figure == "2"; });
    clock.Ask(ClockUse::RamInfo, [&](const CoreClockReading& r) { told += r.figure == "2"; });
    // Opens both gates with one store, since neither 2 < 1 nor 2 < 2 holds.
    released = 2;
    ASSERT_TRUE(ProcessMessagesUntil([&] { return told == 2; }));
    ProcessMessagesFor(50ms);
    EXPECT_EQ(begun, 2);
}

TEST_F(ClockReadingsTest, AReadingThatComesBackAfterItsWindowWentIsDropped) {
    auto clock = std::make_unique<ClockReadings>(&GatedMeasurement);
    bool told = false;
    clock->Ask(ClockUse::RamInfo, [&](const CoreClockReading&) { told = true; });
    ASSERT_TRUE(ProcessMessagesUntil([] { return begun == 1; }));
    // Destroyed while the worker is still held; releasing it first could let the reading arrive
    // before the object was gone.
    clock.reset();
    released = 1;
    // No callback will report the end, so the thread count has to show that the worker finished.
    ASSERT_TRUE(ProcessMessagesUntil([this] { return TThread::RunningCount() == runningBefore; }));
    ProcessMessagesFor(20ms);  // the queued hand-over runs, and finds nobody
    EXPECT_FALSE(told);
}

}  // namespace
