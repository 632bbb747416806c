/*
 * Checks how raw byte counts become memory figures: bytes to KiB, use as a percentage, and
 * ComputeMemoryFigures, which yields KiB figures and a load from three pairs of total and
 * available counts. Both roundings send a half to the even neighbour. In use is total less
 * available, but not below zero, and an unread count leaves empty the figures that need it. The
 * parameterised suites pin down the arithmetic, and the tests after them feed in whole
 * MemoryStatus values.
 */
#include "sysinfo/memory_figures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t GiB = 1024 * 1024 * 1024;

struct KiBCase {
    std::uint64_t bytes;
    std::uint64_t kib;
};

class BytesToKiBTest : public ::testing::TestWithParam<KiBCase> {};

TEST_P(BytesToKiBTest, RoundsToNearestWithTiesToEven) {
    EXPECT_EQ(BytesToKiB(GetParam().bytes), GetParam().kib);
}

// 2^60 + 1536 bytes are 2^50 + 1.5 KiB, a tie that goes up to the even 2^50 + 2. UINT64_MAX lies
// 1023 bytes past a whole KiB and rounds up to 2^54; adding half a KiB before dividing would
// overflow there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BytesToKiBTest,
    ::testing::Values(KiBCase{0, 0}, KiBCase{511, 0}, KiBCase{512, 0},      // half: down to even 0
                      KiBCase{513, 1}, KiBCase{1535, 1}, KiBCase{1536, 2},  // 1.5: up to even 2
                      KiBCase{2560, 2},                                     // 2.5: down to even 2
                      KiBCase{3584, 4},                                     // 3.5: up to even 4
                      KiBCase{4 * GiB - 1, 4194304},  // the old 32-bit maximum
                      KiBCase{24 * GiB, 25165824},
                      // Beyond 2^53: a double would already have lost the low bits.
                      KiBCase{(std::uint64_t{1} << 60) + 512 * 3, (std::uint64_t{1} << 50) + 2},
                      KiBCase{UINT64_MAX, std::uint64_t{1} << 54}));

struct LoadCase {
    std::uint64_t inUse;
    std::uint64_t total;
    int load;
};

class LoadPercentTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadPercentTest, RoundsToNearestWithTiesToEven) {
    EXPECT_EQ(LoadPercent(GetParam().inUse, GetParam().total), GetParam().load);
}

// A total of 0 gives a load of 0, so it must not reach the division.
INSTANTIATE_TEST_SUITE_P(Cases, LoadPercentTest,
                         ::testing::Values(LoadCase{0, 8, 0}, LoadCase{8, 8, 100},
                                           LoadCase{1, 8, 12},  // 12.5 -> 12
                                           LoadCase{3, 8, 38},  // 37.5 -> 38
                                           LoadCase{7, 8, 88},  // 87.5 -> 88
                                           LoadCase{2, 3, 67},
                                           // Figures past 32 bits are not cut: 18 of 24 GiB.
                                           LoadCase{18 * GiB, 24 * GiB, 75}, LoadCase{5, 0, 0}));

TEST(MemoryFiguresTest, TakesEachFigureFromItsOwnPairOfCounts) {
    platform::MemoryStatus status;
    status.totalVirtual = 128 * KiB * GiB;  // a 47-bit address space
    status.availVirtual = 128 * KiB * GiB - 3 * GiB;
    status.totalPageFile = 30 * GiB;
    status.availPageFile = 20 * GiB;
    status.totalPhys = 24 * GiB;
    status.availPhys = 6 * GiB;

    // The pairs leave 3, 10 and 18 GiB in use, so a figure taken from the wrong pair would show.
    const MemoryFigures figures = ComputeMemoryFigures(status);
    // KiB and GiB serve as plain factors here: 2^47 bytes are 2^37 KiB, which is the number 128 *
    // GiB.
    EXPECT_EQ(figures.virtualTotalKiB, 128 * GiB);
    EXPECT_EQ(figures.virtualInUseKiB, 3 * KiB * KiB);
    EXPECT_EQ(figures.pageFileTotalKiB, 30 * KiB * KiB);
    EXPECT_EQ(figures.pageFileInUseKiB, 10 * KiB * KiB);
    EXPECT_EQ(figures.physicalTotalKiB, 24 * KiB * KiB);
    EXPECT_EQ(figures.physicalInUseKiB, 18 * KiB * KiB);
    // The load rests on the physical pair, 18 of 24; the page file's 10 of 30 would give 33.
    EXPECT_EQ(figures.load, 75);
}

TEST(MemoryFiguresTest, AvailableAboveTotalCountsAsNothingInUse) {
    platform::MemoryStatus status;
    status.totalPageFile = 4 * GiB;
    status.availPageFile = 5 * GiB;  // commit charge past the limit
    status.totalPhys = 2 * GiB;
    status.availPhys = 3 * GiB;
    status.totalVirtual = 1 * GiB;
    status.availVirtual = 2 * GiB;

    // In unsigned 64-bit arithmetic 4 GiB less 5 GiB would wrap to nearly 2^64, so the excess has
    // to be caught before subtracting.
    const MemoryFigures figures = ComputeMemoryFigures(status);
    EXPECT_EQ(figures.pageFileTotalKiB, 4 * KiB * KiB);
    EXPECT_EQ(figures.pageFileInUseKiB, 0u);
    EXPECT_EQ(figures.physicalInUseKiB, 0u);
    EXPECT_EQ(figures.virtualInUseKiB, 0u);
    EXPECT_EQ(figures.load, 0);
}

// A count that could not be read leaves empty every figure resting on it, and only those: an
// unread available count must not turn into "all in use" (a load of 100%).
TEST(MemoryFiguresTest, UnreadCountsLeaveTheirFiguresEmpty) {
    // Only totals are set, so the three totals in KiB are filled while the in-use figures and the
    // load lack their available count.
    platform::MemoryStatus status;
    status.totalPhys = 2 * GiB;
    status.totalPageFile = 4 * GiB;
    status.totalVirtual = 1 * GiB;

    const MemoryFigures figures = ComputeMemoryFigures(status);
    EXPECT_EQ(figures.physicalTotalKiB, 2 * KiB * KiB);
    EXPECT_EQ(figures.pageFileTotalKiB, 4 * KiB * KiB);
    EXPECT_EQ(figures.virtualTotalKiB, 1 * KiB * KiB);
    EXPECT_FALSE(figures.physicalInUseKiB || figures.load || figures.pageFileInUseKiB ||
                 figures.virtualInUseKiB);
    EXPECT_FALSE(figures.Complete());
    EXPECT_FALSE(ComputeMemoryFigures(platform::MemoryStatus{}).physicalTotalKiB);
}

}  // namespace
