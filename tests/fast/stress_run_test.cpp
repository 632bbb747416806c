// The stress engine: its sweeps, its error log and short runs on this machine's processors,
// with the fault seam and a stop from outside.
#include "diag/stress_run.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "diag/stress_errors.h"
#include "diag/stress_sweeps.h"
#include "diag/stress_worker.h"
#include "platform/affinity.h"
#include "platform/cache_flush.h"

namespace {

using namespace std::chrono_literals;

// Every width the machine can run, by name, for the tests that force each one.
std::vector<StressPath> PathsToTest() {
    return UsableStressPaths();
}

std::string PathLabel(const ::testing::TestParamInfo<StressPath>& info) {
    switch (info.param) {
        case StressPath::Scalar:
            return "Scalar";
        case StressPath::Sse2:
            return "Sse2";
        case StressPath::Avx2:
            return "Avx2";
        case StressPath::Avx512:
            return "Avx512";
    }
    return "Unknown";
}

class StressSweepPath : public ::testing::TestWithParam<StressPath> {};

// An odd start and length put elements before, inside and after the vector loop; faults in all
// three, and an element holding its neighbour's value, must each be found with the value read.
TEST_P(StressSweepPath, FindsEveryFaultWithTheValueRead) {
    const StressPath path = GetParam();
    std::vector<std::uint64_t> memory(1000 + 8);
    std::uint64_t* const elements = memory.data() + 1;  // off any vector boundary
    const std::size_t count = 997;
    for (const std::uint64_t pass : {0u, 1u, 3u, 4u, 5u}) {
        const StressPattern pattern = StressPatternFor(pass, elements);
        memory.back() = 0x1234;  // beyond count: must stay as it is
        StressWrite(path, elements, count, pattern);
        EXPECT_EQ(memory.back(), 0x1234u);
        for (std::size_t i : {std::size_t{0}, std::size_t{500}, count - 1}) {
            ASSERT_EQ(elements[i], pattern.At(i)) << "pass " << pass << ", element " << i;
        }
        const auto none = [](std::size_t, std::uint64_t) { FAIL() << "no mismatch expected"; };
        EXPECT_EQ(StressVerify(path, elements, count, pattern, none), 0u);

        elements[0] ^= 1;                            // before the first full vector
        elements[37] ^= 1ull << 63;                  // inside the loop
        elements[38] = elements[37] ^ (1ull << 63);  // its neighbour's value: counted apart
        elements[count - 2] ^= 1ull << 17;           // after the last full vector
        std::vector<std::pair<std::size_t, std::uint64_t>> located;
        const std::uint64_t mismatches = StressVerify(
            path, elements, count, pattern,
            [&](std::size_t i, std::uint64_t value) { located.emplace_back(i, value); });
        const std::vector<std::pair<std::size_t, std::uint64_t>> expected{
            {0, pattern.At(0) ^ 1},
            {37, pattern.At(37) ^ (1ull << 63)},
            {38, pattern.At(37)},
            {count - 2, pattern.At(count - 2) ^ (1ull << 17)}};
        if (pattern.step != 0) {
            EXPECT_EQ(mismatches, 4u) << "pass " << pass;
            EXPECT_EQ(located, expected) << "pass " << pass;
        } else {  // a constant: the neighbour's value is its own
            EXPECT_EQ(mismatches, 3u) << "pass " << pass;
            EXPECT_EQ(located, (decltype(expected){expected[0], expected[1], expected[3]}));
        }
    }
}

// Writing one range while verifying another: the read range's faults are found where they are,
// with the value read, the written range holds its pattern, and nothing past either is touched;
// both when the ranges lie alike against the vector boundary (one loop) and when they do not.
TEST_P(StressSweepPath, WritesOneRangeWhileFindingTheOthersFaults) {
    const StressPath path = GetParam();
    const std::size_t count = 997;
    for (const std::size_t readShift : {std::size_t{0}, std::size_t{3}}) {
        std::vector<std::uint64_t> memory(2 * 1024 + 16);
        std::uint64_t* const writeTo = memory.data() + 1;
        std::uint64_t* const readFrom = memory.data() + 1024 + 1 + readShift;
        const StressPattern writePattern = StressPatternFor(4, writeTo);
        const StressPattern readPattern = StressPatternFor(5, readFrom);
        StressWrite(path, readFrom, count, readPattern);
        readFrom[count] = 0x1234;
        writeTo[count] = 0x5678;
        for (const std::size_t i : {std::size_t{0}, std::size_t{40}, count - 1})
            readFrom[i] ^= 1ull << (i % 64);

        std::vector<std::pair<std::size_t, std::uint64_t>> located;
        const std::uint64_t mismatches = StressWriteVerify(
            path, writeTo, writePattern, readFrom, readPattern, count,
            [&](std::size_t i, std::uint64_t value) { located.emplace_back(i, value); });

        const std::vector<std::pair<std::size_t, std::uint64_t>> expected{
            {0, readPattern.At(0) ^ 1},
            {40, readPattern.At(40) ^ (1ull << 40)},
            {count - 1, readPattern.At(count - 1) ^ (1ull << ((count - 1) % 64))}};
        EXPECT_EQ(mismatches, 3u) << "shift " << readShift;
        EXPECT_EQ(located, expected) << "shift " << readShift;
        const auto none = [](std::size_t, std::uint64_t) {
            FAIL() << "the written range must verify";
        };
        EXPECT_EQ(StressVerify(path, writeTo, count, writePattern, none), 0u)
            << "shift " << readShift;
        EXPECT_EQ(writeTo[count], 0x5678u);
        EXPECT_EQ(readFrom[count], 0x1234u);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, StressSweepPath, ::testing::ValuesIn(PathsToTest()), PathLabel);

TEST(StressSweeps, TheWidestPathIsTheLastUsableOne) {
    const std::vector<StressPath> paths = UsableStressPaths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], StressPath::Scalar);
    EXPECT_EQ(paths[1], StressPath::Sse2);
    EXPECT_EQ(WidestStressPath(), paths.back());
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

// Two passes, never a time: a slow build (a sanitizer's) takes longer, and finds the same.
TEST_P(StressShortRun, VerifiesEveryRegionAndPasses) {
    const unsigned threads = GetParam();
    StressPlan plan = SmallPlan(threads, 600s);
    plan.passLimit = 2;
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
    EXPECT_EQ(summary.threadsStarted, threads);
    // Every thread finished its passes over its whole region.
    EXPECT_EQ(summary.figures.passes, 2 * threads);
    EXPECT_EQ(summary.figures.bytesVerified, 2 * summary.bufferBytes);
    EXPECT_EQ(summary.bytesCovered, summary.bufferBytes);
    EXPECT_TRUE(summary.Covered());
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

class StressRunPath : public ::testing::TestWithParam<StressPath> {};

// Forced to each width, six passes (every pattern once) end the run long before its duration,
// and the flipped bit is found with its address.
TEST_P(StressRunPath, AnInjectedBitFlipFailsWithItsAddress) {
    StressPlan plan = SmallPlan(2, 600s);
    plan.path = GetParam();
    plan.passLimit = 6;
    plan.fault = StressFault{1, 2, 12345, 3};
    const StressSummary summary = RunPlan(plan);

    EXPECT_FALSE(summary.cutShort);
    EXPECT_EQ(summary.path, GetParam());
    EXPECT_EQ(summary.figures.passes, 12u);
    EXPECT_EQ(summary.figures.bytesVerified, 6 * summary.bufferBytes);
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

INSTANTIATE_TEST_SUITE_P(Widths, StressRunPath, ::testing::ValuesIn(PathsToTest()), PathLabel);

// Segments are read back one behind the writes: a flip in a later segment of a region is found
// once, at its own address, and the rest reads back clean.
TEST(StressRun, AFlipInALaterSegmentIsFoundOnce) {
    StressPlan plan = SmallPlan(2, 600s);
    plan.passLimit = 5;
    plan.segmentBytes = 1 << 20;                     // four segments per region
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

std::atomic<std::uint64_t> stressFlushedBytes{0};

// A segment the last-level cache could hold is flushed once written, so that its read-back reads
// memory; the flip planted after the write is written back with it and found there. A segment
// larger than the cache is not flushed: the writes after it have pushed it out.
TEST(StressRun, SegmentsTheCacheCouldHoldAreReadBackFromMemory) {
    if (!platform::MachineCacheFlush().Possible()) GTEST_SKIP() << "this processor cannot flush";
    platform::SetFlushWatch(
        [](const volatile void*, std::size_t bytes) { stressFlushedBytes += bytes; });
    for (const std::uint64_t cache : {std::uint64_t{1} << 20, std::uint64_t{512} << 10}) {
        stressFlushedBytes = 0;
        StressPlan plan = SmallPlan(2, 600s);
        plan.passLimit = 3;
        plan.segmentBytes = 1 << 20;
        plan.cacheBytes = cache;
        plan.fault = StressFault{1, 2, (2u << 20) / 8 + 9, 5};
        const StressSummary summary = RunPlan(plan);
        EXPECT_EQ(stressFlushedBytes.load(),
                  cache >= plan.segmentBytes ? 3 * summary.bufferBytes : 0)
            << cache;
        EXPECT_EQ(summary.figures.errors, 1u) << cache;
        EXPECT_EQ(summary.figures.bytesVerified, 3 * summary.bufferBytes) << cache;
    }
    platform::SetFlushWatch(nullptr);
}

// Stopped once something has been verified, whenever that is: the run ends with what it verified,
// INCOMPLETE since nothing failed.
TEST(StressRun, AStopFromOutsideEndsTheRunWithWhatItVerified) {
    const StressPlan plan = SmallPlan(2, 600s);
    std::atomic<bool> stop{false};
    const StressSummary summary = RunStress(plan, stop, [&](const StressProgress& progress) {
        if (progress.bytesVerified > 0) stop = true;
    });

    EXPECT_TRUE(summary.cutShort);
    EXPECT_LT(summary.figures.elapsed, 60s);
    EXPECT_GT(summary.figures.bytesVerified, 0u);
    EXPECT_LE(summary.bytesCovered, summary.figures.bytesVerified);
    EXPECT_EQ(summary.figures.errors, 0u);
    EXPECT_EQ(summary.Verdict(), StressVerdict::Incomplete);
    EXPECT_FALSE(summary.Passed());
}

// The deadline and a stop are looked at while the threads start: a stop already there starts none
// (threads already running can keep the starting thread waiting for seconds each).
TEST(StressRun, AStopWhileTheThreadsStartStartsNoMore) {
    const StressPlan plan = SmallPlan(64, 600s);
    const std::atomic<bool> stopped{true};
    const StressSummary summary = RunStress(plan, stopped, {});
    EXPECT_EQ(summary.threadsStarted, 0u);
    EXPECT_TRUE(summary.cutShort);
    EXPECT_EQ(summary.figures.bytesVerified, 0u);
    EXPECT_EQ(summary.Verdict(), StressVerdict::Incomplete);  // nothing failed
}

// PASS needs every byte written and verified at least once, whatever was verified in all.
TEST(StressVerdicts, FollowErrorsCoverageAndStops) {
    const auto summary = [](std::uint64_t covered, std::uint64_t verified, std::uint64_t errors,
                            bool cutShort, const char* failure) {
        StressSummary s;
        s.bufferBytes = 10ull << 30;
        s.bytesCovered = covered;
        s.figures.bytesVerified = verified;
        s.figures.errors = errors;
        s.cutShort = cutShort;
        s.failure = failure;
        return s;
    };
    const std::uint64_t all = 10ull << 30;
    const struct {
        StressSummary summary;
        StressVerdict verdict;
    } cases[] = {
        {summary(all, 3 * all, 0, false, ""), StressVerdict::Pass},
        {summary(2ull << 20, 40ull << 30, 0, false, ""),
         StressVerdict::Incomplete},                                  // 2 MiB of 10 GiB
        {summary(all, all, 0, true, ""), StressVerdict::Incomplete},  // cut short
        {summary(0, 0, 0, true, ""), StressVerdict::Incomplete},      // stopped at once
        {summary(all, all, 1, true, ""), StressVerdict::Fail},
        {summary(2ull << 20, 2ull << 20, 1, false, ""), StressVerdict::Fail},
        // Its time passed and nothing was verified (starved of the processor): nothing failed.
        {summary(0, 0, 0, false, ""), StressVerdict::Incomplete},
        {summary(0, 0, 0, false, "cannot start the threads"), StressVerdict::Fail},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.summary.Verdict(), c.verdict)
            << "covered " << c.summary.bytesCovered << ", errors " << c.summary.figures.errors
            << ", cut short " << c.summary.cutShort;
    }
    EXPECT_STREQ(StressVerdictName(StressVerdict::Incomplete), "INCOMPLETE");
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
