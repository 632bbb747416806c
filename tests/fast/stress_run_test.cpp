// The stress engine: its sweeps, its error log and short runs on this machine's processors,
// with the fault seam and a stop from outside.
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "diag/stress_errors.h"
#include "diag/stress_run.h"
#include "diag/stress_sweeps.h"
#include "diag/stress_worker.h"
#include "platform/affinity.h"

namespace {

using namespace std::chrono_literals;

TEST(StressSweeps, AnElementHoldingItsNeighboursAddressIsLocated) {
    std::vector<std::uint64_t> memory(64);
    const StressPattern own = StressPatternFor(4, memory.data());
    ASSERT_EQ(own.At(1) - own.At(0), 8u);  // the address pattern
    StressWrite(memory.data(), memory.size(), own);
    EXPECT_EQ(StressCountMismatches(memory.data(), memory.size(), own), 0u);
    EXPECT_EQ(memory[37], reinterpret_cast<std::uintptr_t>(&memory[37]));

    memory[37] = memory[36];  // as if both answered at one address
    memory[2] ^= 1ull << 63;
    EXPECT_EQ(StressCountMismatches(memory.data(), memory.size(), own), 2u);
    std::vector<std::pair<std::size_t, std::uint64_t>> located;
    StressLocateMismatches(memory.data(), memory.size(), own,
                           [&](std::size_t i, std::uint64_t value) { located.emplace_back(i, value); });
    const std::vector<std::pair<std::size_t, std::uint64_t>> expected{
        {2, own.At(2) ^ (1ull << 63)}, {37, own.At(36)}};
    EXPECT_EQ(located, expected);
}

TEST(StressErrors, KeepsTheFirstTwentyAndCountsOnWithoutWrapping) {
    StressErrorLog log;
    for (std::uint64_t i = 0; i < 25; ++i) {
        StressError error;
        error.offset = i;
        log.Record(error);
    }
    EXPECT_EQ(log.Count(), 25u);
    const auto kept = log.Kept();
    ASSERT_EQ(kept.size(), kStressErrorsKept);
    EXPECT_EQ(kept.front().offset, 0u);
    EXPECT_EQ(kept.back().offset, 19u);

    log.Add(std::numeric_limits<std::uint64_t>::max() - 10);
    log.Add(100);  // would wrap to a small count
    EXPECT_EQ(log.Count(), std::numeric_limits<std::uint64_t>::max());
}

StressPlan SmallPlan(unsigned threads, std::chrono::milliseconds duration) {
    StressPlan plan;
    plan.threads = threads;
    plan.bytes = threads * (4ull << 20) + 1000;  // the odd bytes are not used
    plan.duration = duration;
    plan.processors = platform::AllowedProcessors();
    return plan;
}

StressSummary RunPlan(const StressPlan& plan) {
    const std::atomic<bool> noStop{false};
    return RunStress(plan, noStop, {});
}

class StressShortRun : public ::testing::TestWithParam<unsigned> {};

TEST_P(StressShortRun, VerifiesEveryRegionAndPasses) {
    const unsigned threads = GetParam();
    const StressPlan plan = SmallPlan(threads, 500ms);
    std::vector<StressProgress> seen;
    const std::atomic<bool> noStop{false};
    const StressSummary summary =
        RunStress(plan, noStop, [&](const StressProgress& progress) { seen.push_back(progress); });

    EXPECT_TRUE(summary.Passed()) << summary.failure;
    EXPECT_TRUE(summary.failure.empty());
    EXPECT_FALSE(summary.cutShort);
    EXPECT_EQ(summary.figures.errors, 0u);
    EXPECT_EQ(summary.regionBytes, 4ull << 20);
    EXPECT_EQ(summary.bufferBytes, threads * (4ull << 20));
    // Every thread finished passes over its whole region.
    EXPECT_GE(summary.figures.passes, threads);
    EXPECT_GE(summary.figures.bytesVerified, summary.bufferBytes);
    EXPECT_EQ(summary.figures.bytesVerified % 8, 0u);
    EXPECT_GE(summary.figures.elapsed, 500ms);
    ASSERT_FALSE(seen.empty());
    EXPECT_LE(seen.back().bytesVerified, summary.figures.bytesVerified);

    const std::vector<unsigned> allowed = platform::AllowedProcessors();
    for (unsigned t = 0; t < threads; ++t) {
        if (t < allowed.size()) {
            EXPECT_EQ(summary.pinnedTo[t], int(allowed[t])) << "thread " << t;
        } else {
            EXPECT_EQ(summary.pinnedTo[t], -1) << "thread " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, StressShortRun, ::testing::Values(1u, 2u));

TEST(StressRun, AnInjectedBitFlipFailsWithItsAddress) {
    StressPlan plan = SmallPlan(2, 400ms);
    plan.fault = StressFault{1, 2, 12345, 3};
    const StressSummary summary = RunPlan(plan);

    EXPECT_FALSE(summary.Passed());
    EXPECT_EQ(summary.figures.errors, 1u);
    ASSERT_EQ(summary.firstErrors.size(), 1u);
    const StressError& error = summary.firstErrors[0];
    EXPECT_EQ(error.check, StressCheck::Memory);
    EXPECT_EQ(error.thread, 1u);
    EXPECT_EQ(error.offset, summary.regionBytes + 12345 * 8);
    EXPECT_EQ(error.address, summary.bufferAddress + error.offset);
    EXPECT_EQ(error.expected, 0x5555555555555555u);  // the third pass's pattern
    EXPECT_EQ(error.found, error.expected ^ 8u);
}

// Segments are read back one behind the writes: a flip in a later segment of a region is found
// once, at its own address, and the rest reads back clean.
TEST(StressRun, AFlipInALaterSegmentIsFoundOnce) {
    StressPlan plan = SmallPlan(2, 400ms);
    plan.segmentBytes = 1 << 20;  // four segments per region
    const std::size_t element = (3u << 20) / 8 + 5;  // in the last segment
    plan.fault = StressFault{0, 4, element, 0};
    const StressSummary summary = RunPlan(plan);

    EXPECT_EQ(summary.figures.errors, 1u);
    ASSERT_EQ(summary.firstErrors.size(), 1u);
    const StressError& error = summary.firstErrors[0];
    EXPECT_EQ(error.offset, element * 8);
    // The fifth pass stores each element's own address.
    EXPECT_EQ(error.expected, summary.bufferAddress + element * 8);
    EXPECT_EQ(error.found, error.expected ^ 1u);
}

TEST(StressRun, AStopFromOutsideEndsTheRunWithWhatItVerified) {
    const StressPlan plan = SmallPlan(2, 600s);
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        stop = true;
    });
    const StressSummary summary = RunStress(plan, stop, {});
    stopper.join();

    EXPECT_TRUE(summary.cutShort);
    EXPECT_LT(summary.figures.elapsed, 60s);
    EXPECT_GT(summary.figures.bytesVerified, 0u);
    EXPECT_TRUE(summary.Passed());
}

TEST(StressRun, MemoryTooSmallForTheThreadsIsAFailureNotAPass) {
    StressPlan plan = SmallPlan(4, 1s);
    plan.bytes = StressMinimumBytes(4) - 1;
    const StressSummary summary = RunPlan(plan);
    EXPECT_FALSE(summary.Passed());
    EXPECT_NE(summary.failure.find("too small"), std::string::npos);
    EXPECT_EQ(summary.figures.bytesVerified, 0u);
}

}  // namespace
