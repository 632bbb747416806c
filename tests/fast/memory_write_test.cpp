#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "bench/work_buffer.h"
#include "support/stepping_ticks.h"
#include "sysinfo/memory_write.h"

namespace {

TEST(MeasureMemoryWrite, LeavesOneInTheFirst16MiBOnly) {
    std::fill(WorkBuffer, WorkBuffer + WorkBufferLength, -1);
    MeasureMemoryWrite();
    EXPECT_EQ(std::count(WorkBuffer, WorkBuffer + 2097152, 1), 2097152);
    EXPECT_EQ(WorkBuffer[2097152], -1);
}

struct WriteFigureCase {
    std::uint32_t elapsedMs;
    std::int32_t figure;
};

class MeasureMemoryWriteFigure : public ::testing::TestWithParam<WriteFigureCase> {};

// 168 million bytes over the elapsed time; an interval that is not positive counts as 1 ms.
TEST_P(MeasureMemoryWriteFigure, MillionsOfBytesPerSecond) {
    const SteppingTicks ticks(GetParam().elapsedMs);
    EXPECT_EQ(MeasureMemoryWrite(), GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasureMemoryWriteFigure,
                         ::testing::Values(WriteFigureCase{100, 1680}, WriteFigureCase{137, 1226},
                                           WriteFigureCase{0, 168000},
                                           WriteFigureCase{0xFFFFFFFFu, 168000}));

}  // namespace
