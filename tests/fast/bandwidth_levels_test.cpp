#include "sysinfo/bandwidth_levels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cache_flush.h"
#include "support/stepping_ticks.h"

namespace {

constexpr std::uint64_t KiB = 1024, MiB = 1024 * KiB;
using platform::CacheInfo;
using platform::CacheKind;

std::vector<sysinfo::BandwidthPoint> Curve(
    std::initializer_list<std::pair<std::uint64_t, double>> points) {
    std::vector<sysinfo::BandwidthPoint> curve;
    for (const auto& [bytes, read] : points) curve.push_back({bytes, read, read / 2, read / 3});
    return curve;
}

TEST(PeakReadByLevel, TheBestBlockThatFitsEachLevelAndMemoryBeyondFourTimesTheLast) {
    platform::CacheTopology caches;
    caches.caches = {CacheInfo{.level = 1, .kind = CacheKind::Data, .sizeBytes = 48 * KiB},
                     CacheInfo{.level = 1, .kind = CacheKind::Instruction, .sizeBytes = 32 * KiB},
                     CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 1 * MiB},
                     CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 16 * MiB}};
    const auto peaks =
        sysinfo::PeakReadByLevel(Curve({{16 * KiB, 190},
                                        {32 * KiB, 200},
                                        {40 * KiB, 150},  // 40 KiB leaves no room in L1d
                                        {256 * KiB, 120},
                                        {512 * KiB, 110},
                                        {1 * MiB, 60},
                                        {4 * MiB, 60},
                                        {8 * MiB, 55},
                                        {32 * MiB, 20},  // 32 MiB: neither L3 nor memory
                                        {64 * MiB, 18},
                                        {128 * MiB, 19}}),
                                 caches);
    ASSERT_EQ(peaks.size(), 4u);
    const struct {
        const char* level;
        std::uint64_t atBlock;
        double read;
    } expected[] = {{"L1d", 32 * KiB, 200},
                    {"L2", 256 * KiB, 120},
                    {"L3", 4 * MiB, 60},
                    {"memory", 128 * MiB, 19}};
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        EXPECT_EQ(peaks[i].level, expected[i].level);
        EXPECT_EQ(peaks[i].atBlock, expected[i].atBlock) << peaks[i].level;
        EXPECT_EQ(peaks[i].readBytesPerSecond, expected[i].read) << peaks[i].level;
    }
}

TEST(PeakReadByLevel, AHugeReportedCacheLeavesMemoryToTheLargestBlocks) {
    // A virtual machine that reports its host's 508 MiB: the curve stops at its cap of 256 MiB.
    platform::CacheTopology caches;
    caches.caches = {CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 508 * MiB}};
    const auto peaks = sysinfo::PeakReadByLevel(Curve({{4 * MiB, 80}, {256 * MiB, 20}}), caches);
    ASSERT_EQ(peaks.size(), 2u);
    EXPECT_EQ(peaks[0].level, "L3");
    EXPECT_EQ(peaks[0].atBlock, 4 * MiB);
    EXPECT_EQ(peaks[1].level, "memory");
    EXPECT_EQ(peaks[1].atBlock, 256 * MiB);
}

TEST(PeakReadByLevel, NothingReportedStillGivesMemory) {
    const auto peaks = sysinfo::PeakReadByLevel(Curve({{16 * KiB, 100}, {128 * MiB, 15}}), {});
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_EQ(peaks[0].level, "memory");
}

// The report reads a few blocks only, none larger than its block: a quarter and a half of each
// level, a level larger than the block over the whole block. Each must land in its own level; no
// block is past the caches (memory's figure is the flushed block's).
TEST(ReadPeakSizes, AQuarterAndAHalfOfEachLevelWithinTheBlockEachFoundInItsLevel) {
    const struct {
        const char* name;
        std::vector<CacheInfo> caches;
        std::vector<std::uint64_t> sizes;
        std::vector<std::string> levels;
    } cases[] = {
        {"three levels",
         {CacheInfo{.level = 1, .kind = CacheKind::Data, .sizeBytes = 48 * KiB},
          CacheInfo{.level = 1, .kind = CacheKind::Instruction, .sizeBytes = 32 * KiB},
          CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 1 * MiB},
          CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 32 * MiB}},
         {12 * KiB, 24 * KiB, 256 * KiB, 512 * KiB, 8 * MiB, 16 * MiB},
         {"L1d", "L2", "L3"}},
        {"two levels",
         {CacheInfo{.level = 1, .kind = CacheKind::Data, .sizeBytes = 32 * KiB},
          CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 2 * MiB}},
         {8 * KiB, 16 * KiB, 512 * KiB, 1 * MiB},
         {"L1d", "L2"}},
        {"a virtual machine's host L3: read over the whole block, inside it",
         {CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 1 * MiB},
          CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 508 * MiB}},
         {256 * KiB, 512 * KiB, 16 * MiB},
         {"L2", "L3"}},
        {"the block inside the level below: that level has no figure",
         {CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 32 * MiB},
          CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 96 * MiB}},
         {8 * MiB, 16 * MiB},
         {"L2"}},
        {"nothing reported", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CacheTopology caches;
        caches.caches = c.caches;
        const auto sizes = sysinfo::ReadPeakSizes(caches, 16 * MiB);
        EXPECT_EQ(sizes, c.sizes);
        std::vector<sysinfo::BandwidthPoint> curve;
        for (const std::uint64_t bytes : sizes) curve.push_back({bytes, 1e9, 0, 0});
        std::vector<std::string> levels;
        for (const auto& peak : sysinfo::PeakReadByLevel(curve, caches))
            levels.push_back(peak.level);
        EXPECT_EQ(levels, c.levels);
    }
}

struct FreeBlock {
    void operator()(void* p) const { std::free(p); }
};

std::unique_ptr<std::byte, FreeBlock> AlignedBlock(std::size_t bytes) {
    return std::unique_ptr<std::byte, FreeBlock>(
        static_cast<std::byte*>(std::aligned_alloc(4096, bytes)));
}

std::size_t flushedWhole = 0, flushedElsewhere = 0;
const void* flushedBlock = nullptr;

class FlushedMemoryRead : public ::testing::Test {
  protected:
    void SetUp() override {
        flushedWhole = flushedElsewhere = 0;
        flushedBlock = block_.get();
        std::memset(block_.get(), 1, Bytes);
        platform::SetFlushWatch([](const volatile void* start, std::size_t bytes) {
            (start == flushedBlock && bytes == Bytes ? flushedWhole : flushedElsewhere) += 1;
        });
    }
    void TearDown() override {
        platform::SetFlushWatch(nullptr);
        platform::SetMachineCacheFlush(std::nullopt);
    }
    static constexpr std::size_t Bytes = 1 * MiB;
    std::unique_ptr<std::byte, FreeBlock> block_ = AlignedBlock(Bytes);
};

// Timed as the curve times a block of its size, the best of five runs of 32 passes after one
// untimed pass, with the block flushed whole before every pass and the flushes taken out of the
// runs: every reading of the clock here is 1 ms after the one before, so a run lasts 65 ms of
// which 32 ms are flushes.
TEST_F(FlushedMemoryRead, TimedAsTheCurveWithTheFlushesLeftOut) {
    if (!platform::MachineCacheFlush().Possible()) GTEST_SKIP() << "this processor cannot flush";
    std::optional<sysinfo::LevelBandwidth> memory;
    {
        const SteppingNanoseconds clock(1'000'000);
        memory = sysinfo::FlushedMemoryRead(block_.get(), Bytes, sysinfo::VectorWidth::Sse2);
    }
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->level, "memory");
    EXPECT_EQ(memory->atBlock, Bytes);
    EXPECT_TRUE(memory->flushed);
    EXPECT_NEAR(memory->readBytesPerSecond, 32 * Bytes / 33e-3, 1.0);
    EXPECT_EQ(flushedWhole, std::size_t(1 + 5 * 32));
    EXPECT_EQ(flushedElsewhere, 0u);
}

// The report reads every level and memory from the one block it is given; a processor that
// cannot flush gets no memory figure rather than a block past its caches.
TEST_F(FlushedMemoryRead, TheReportReadsEveryLevelAndMemoryFromItsBlock) {
    if (!platform::MachineCacheFlush().Possible()) GTEST_SKIP() << "this processor cannot flush";
    platform::CacheTopology caches;
    caches.caches = {CacheInfo{.level = 1, .kind = CacheKind::Data, .sizeBytes = 32 * KiB},
                     CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 512 * KiB},
                     CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 64 * MiB}};
    const auto levelsOf = [](const std::vector<sysinfo::LevelBandwidth>& peaks) {
        std::vector<std::string> levels;
        for (const auto& peak : peaks) {
            EXPECT_GT(peak.readBytesPerSecond, 0) << peak.level;
            EXPECT_LE(peak.atBlock, Bytes) << peak.level;
            EXPECT_EQ(peak.flushed, peak.level == "memory") << peak.level;
            levels.push_back(peak.level);
        }
        return levels;
    };
    EXPECT_EQ(levelsOf(sysinfo::MeasureReadPeaks(caches, block_.get(), Bytes)),
              (std::vector<std::string>{"L1d", "L2", "L3", "memory"}));
    EXPECT_EQ(flushedWhole, std::size_t(1 + 5 * 32));

    platform::SetMachineCacheFlush(platform::CacheFlush{});
    flushedWhole = 0;
    EXPECT_EQ(levelsOf(sysinfo::MeasureReadPeaks(caches, block_.get(), Bytes)),
              (std::vector<std::string>{"L1d", "L2", "L3"}));
    EXPECT_EQ(flushedWhole + flushedElsewhere, 0u);
}

}  // namespace
