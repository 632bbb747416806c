#include "sysinfo/memory_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/work_buffer.h"
#include "support/stepping_ticks.h"
#include "sysinfo/memory_block.h"

namespace {

TEST(MeasureMemoryWrite, LeavesOneInTheFirst16MiBOnly) {
    std::fill(WorkBuffer, WorkBuffer + WorkBufferLength, -1);
    MeasureMemoryWrite();
    EXPECT_EQ(std::count(WorkBuffer, WorkBuffer + 2097152, 1), 2097152);
    EXPECT_EQ(WorkBuffer[2097152], -1);
}

struct WriteFigureCase {
    std::uint32_t stepMs;
    std::int32_t figure;
};

class MeasureMemoryWriteFigure : public ::testing::TestWithParam<WriteFigureCase> {};

// 16,777,216 bytes per sweep; each round runs whole sweeps until 30 ms have passed, and the best
// round counts. A counter that goes back ends the round at once and counts as 1 ms.
TEST_P(MeasureMemoryWriteFigure, MillionsOfBytesPerSecond) {
    const SteppingTicks ticks(GetParam().stepMs);
    EXPECT_EQ(MeasureMemoryWrite(), GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasureMemoryWriteFigure,
                         ::testing::Values(WriteFigureCase{100, 167}, WriteFigureCase{137, 122},
                                           WriteFigureCase{10, 1677},  // three sweeps in 30 ms
                                           WriteFigureCase{0xFFFFFFFFu, 16777}));

// A round that lasts longer than the others does not pull the figure down.
TEST(MeasureMemoryWrite, TakesTheBestRound) {
    // Round 1: 60 ms for one sweep; round 2: 30 ms; round 3: 90 ms.
    const SteppingTicks ticks({1, 60, 1, 30, 1, 90});
    EXPECT_EQ(MeasureMemoryWrite(), 559);
}

// The block's own elements, and its figure counted from the bytes truly read.
TEST(MeasureBlockRead, MiBPerSecondOfWholeSweeps) {
    std::vector<std::int64_t> block(1 << 17);  // 1 MiB
    const SteppingTicks ticks(10);
    EXPECT_EQ(MeasureBlockRead(block.data(), block.size()), 3 * 1000 / 30);
}

}  // namespace
