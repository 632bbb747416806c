// The pattern-test sweeps on a small array of their own: which elements each sweep touches, what a
// read-back counts, and where the stop flag and the per-pass hook come in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "diag/pattern_sweeps.h"
#include "platform/cache_flush.h"

namespace {

constexpr std::int64_t Sentinel = -7;

// Elements from index 0 on that hold `value`, stopping at the first that does not.
int LeadingRun(const std::vector<std::int64_t>& elements, std::int64_t value) {
    int n = 0;
    while (n < int(elements.size()) && elements[n] == value) ++n;
    return n;
}

struct SweepSize {
    std::int32_t sizeBytes;
    int touched;
};

class CacheSweepSize : public ::testing::TestWithParam<SweepSize> {};

TEST_P(CacheSweepSize, WriteTouchesSizeDivEightRoundedUpToGroups) {
    std::vector<std::int64_t> elements(1024, Sentinel);
    const bool stop = false;
    CacheWriteSweep(elements.data(), GetParam().sizeBytes, 0, stop);
    EXPECT_EQ(LeadingRun(elements, 0), GetParam().touched);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), 0), GetParam().touched);
}

TEST_P(CacheSweepSize, ReadCountsEveryTouchedElementThatDiffers) {
    std::vector<std::int64_t> elements(1024, Sentinel);
    const bool stop = false;
    EXPECT_EQ(CacheReadSweep(elements.data(), GetParam().sizeBytes, 1, stop), GetParam().touched);
    EXPECT_EQ(CacheReadSweep(elements.data(), GetParam().sizeBytes, Sentinel, stop), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CacheSweepSize,
    ::testing::Values(SweepSize{-100, 4}, SweepSize{0, 4}, SweepSize{1, 4}, SweepSize{39, 4},
                      SweepSize{40, 8}, SweepSize{64, 8}, SweepSize{1530, 192},
                      // L1 figures handed over as bytes: 4,090 elements sweep 511 rounded up.
                      SweepSize{4090, 512}, SweepSize{1020, 128}, SweepSize{8192, 1024}));

TEST(CacheSweep, StopAskedLeavesAfterTheFirstGroup) {
    std::vector<std::int64_t> elements(64, Sentinel);
    const bool stop = true;
    CacheWriteSweep(elements.data(), 512, 0, stop);
    EXPECT_EQ(LeadingRun(elements, 0), 4);
    EXPECT_EQ(elements[4], Sentinel);
    EXPECT_EQ(CacheReadSweep(elements.data(), 512, 1, stop), 4);
}

TEST(CacheSweep, ReadComparesAllSixtyFourBits) {
    std::vector<std::int64_t> elements(16, 1);
    elements[2] = 1 + (std::int64_t{1} << 40);
    elements[13] = std::int64_t(0x8000000000000001u);
    const bool stop = false;
    EXPECT_EQ(CacheReadSweep(elements.data(), 128, 1, stop), 2);
}

TEST(RamWriteSweep, StoresOneOverWholeGroupsAndNothingForNegativeExtra) {
    std::vector<std::int64_t> elements(128, Sentinel);
    RamWriteSweep(elements.data(), 40, -1);
    EXPECT_EQ(LeadingRun(elements, Sentinel), 128);
    RamWriteSweep(elements.data(), 40, 0);
    EXPECT_EQ(LeadingRun(elements, 1), 48);
    EXPECT_EQ(elements[48], Sentinel);
}

TEST(RamReadSweep, HookSeesTheCountOfThePassesBeforeAndTheCallReturnsAll) {
    std::vector<std::int64_t> elements(64, Sentinel);
    std::vector<std::int32_t> seen;
    const std::int64_t total = RamReadSweep(elements.data(), 32, 2, [&](std::int32_t errors) {
        seen.push_back(errors);
        if (seen.size() == 1) elements[3] = 0;  // a fault appears before the first read-back
    });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(total, 3);  // the last pass's error is counted too
    EXPECT_EQ(LeadingRun(elements, 1), 3);
    EXPECT_EQ(elements[32], Sentinel);
}

TEST(RamReadSweep, NegativeExtraOnlyFills) {
    std::vector<std::int64_t> elements(32, Sentinel);
    int passes = 0;
    EXPECT_EQ(RamReadSweep(elements.data(), 16, -5, [&](std::int32_t) { ++passes; }), 0);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(LeadingRun(elements, 1), 16);
}

// What the memory kernels did, in order: the hook's calls and each flush with its range.
std::vector<std::string> kernelEvents;
const volatile void* kernelStart = nullptr;

class RamFlushes : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!platform::MachineCacheFlush().Possible())
            GTEST_SKIP() << "this processor cannot flush";
        kernelEvents.clear();
        platform::SetFlushWatch([](const volatile void* start, std::size_t bytes) {
            kernelEvents.push_back(
                std::string(start == kernelStart ? "flush " : "flush elsewhere ") +
                std::to_string(bytes));
        });
    }
    void TearDown() override { platform::SetFlushWatch(nullptr); }
};

// Every read-back pass reads lines flushed after the fill and after the pass before, the hook's
// own stores included: a fault the hook plants is read back from memory and counted.
TEST_F(RamFlushes, EveryReadBackPassReadsTheRegionFromMemory) {
    std::vector<std::int64_t> elements(64, Sentinel);
    kernelStart = elements.data();
    const std::int64_t total = RamReadSweep(elements.data(), 40, 2, [&](std::int32_t) {
        kernelEvents.push_back("hook");
        elements[45] = 0;  // inside the last, partly covered group
    });
    EXPECT_EQ(total, 3);
    // 40 elements are three whole groups of 16: 384 bytes.
    EXPECT_EQ(kernelEvents, (std::vector<std::string>{"hook", "flush 384", "hook", "flush 384",
                                                      "hook", "flush 384"}));
}

// Each write pass's stores are flushed out to memory before the next pass; at least one group.
TEST_F(RamFlushes, EveryWritePassIsFlushedToMemory) {
    std::vector<std::int64_t> elements(64, Sentinel);
    kernelStart = elements.data();
    RamWriteSweep(elements.data(), 0, 1);
    EXPECT_EQ(kernelEvents, (std::vector<std::string>{"flush 128", "flush 128"}));
    kernelEvents.clear();
    RamWriteSweep(elements.data(), 32, -1);
    EXPECT_TRUE(kernelEvents.empty());
}

}  // namespace
