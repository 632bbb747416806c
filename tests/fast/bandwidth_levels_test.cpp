#include "sysinfo/bandwidth_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The report reads a few blocks only: a quarter and a half of each level and one memory block.
// Each must land in its own level, so that every level and memory get a figure.
TEST(ReadPeakSizes, AQuarterAndAHalfOfEachLevelAndOneMemoryBlockEachFoundInItsLevel) {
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
         {12 * KiB, 24 * KiB, 256 * KiB, 512 * KiB, 8 * MiB, 16 * MiB, 128 * MiB},
         {"L1d", "L2", "L3", "memory"}},
        {"a small last level: memory from 64 MiB",
         {CacheInfo{.level = 1, .kind = CacheKind::Data, .sizeBytes = 32 * KiB},
          CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 2 * MiB}},
         {8 * KiB, 16 * KiB, 512 * KiB, 1 * MiB, 64 * MiB},
         {"L1d", "L2", "memory"}},
        {"a virtual machine's host L3: memory at the cap, inside the reported size",
         {CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 1 * MiB},
          CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 508 * MiB}},
         {256 * KiB, 512 * KiB, 127 * MiB, 254 * MiB, 256 * MiB},
         {"L2", "L3", "memory"}},
        {"a reported GiB: nothing beyond the cap",
         {CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 1024 * MiB}},
         {256 * MiB},
         {"memory"}},
        {"nothing reported", {}, {64 * MiB}, {"memory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CacheTopology caches;
        caches.caches = c.caches;
        const auto sizes = sysinfo::ReadPeakSizes(caches);
        EXPECT_EQ(sizes, c.sizes);
        std::vector<sysinfo::BandwidthPoint> curve;
        for (const std::uint64_t bytes : sizes) curve.push_back({bytes, 1e9, 0, 0});
        std::vector<std::string> levels;
        for (const auto& peak : sysinfo::PeakReadByLevel(curve, caches))
            levels.push_back(peak.level);
        EXPECT_EQ(levels, c.levels);
    }
}

}  // namespace
