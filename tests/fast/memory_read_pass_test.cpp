#include "bench/memory_read_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#include "bench/work_buffer.h"
#include "support/stepping_ticks.h"

namespace {

constexpr std::int64_t Marker = -0x5A5A5A5A5A5A5A5ALL;

void FillWorkBuffer(std::int64_t value) {
    std::fill(WorkBuffer, WorkBuffer + WorkBufferLength, value);
}

struct FigureCase {
    std::int32_t blockElements;
    std::int32_t volume;
    std::uint32_t elapsedMs;
    std::int32_t figure;
};

class MemoryReadPassFigure : public ::testing::TestWithParam<FigureCase> {};

// 8 x volume MiB over the elapsed time, truncated; an interval that is not positive counts as 1 ms.
TEST_P(MemoryReadPassFigure, CountsEightMiBPerVolumeUnitOverTheElapsedTime) {
    const FigureCase c = GetParam();
    const SteppingTicks ticks(c.elapsedMs);
    EXPECT_EQ(MemoryReadPass(c.blockElements, c.volume), c.figure);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryReadPassFigure,
                         ::testing::Values(FigureCase{1024, 3, 100, 240},  // 24,000 / 100
                                           FigureCase{510, 2, 7, 2285},    // 16,000 / 7, truncated
                                           FigureCase{128, 0, 5, 0},       // no volume, no figure
                                           FigureCase{1024, 2, 0, 16000},  // within one tick
                                           FigureCase{1024, 2, 0xFFFFFFFFu, 16000}
                                           // counter went back 1 ms
                                           ));

TEST(MemoryReadPass, PreparesElementsZeroToVolumeAndNoOthers) {
    FillWorkBuffer(Marker);
    MemoryReadPass(128, 5);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(WorkBuffer[i], 1) << "element " << i;
    EXPECT_EQ(WorkBuffer[6], Marker);
    EXPECT_EQ(WorkBuffer[127], Marker);  // the block itself is only read
}

struct SweepCase {
    std::int32_t blockElements;
    int lastElementRead;
};

class MemoryReadPassSweep : public ::testing::TestWithParam<SweepCase> {};

// Every element holds its index in the low half and a marker in the high half. A sweep ends with
// the last whole group of eight, read from its highest element down, so the sink is left with the
// low half of that group's first element.
TEST_P(MemoryReadPassSweep, EndsOnTheFirstElementOfTheLastWholeGroup) {
    const SweepCase c = GetParam();
    for (std::size_t i = 0; i < WorkBufferLength; ++i)
        WorkBuffer[i] = static_cast<std::int64_t>(0x7E57'0000'0000LL + 1000 + i);
    MemoryReadPass(c.blockElements, 0);  // volume 0: one sweep, element 0 set to 1
    const std::int32_t expected = c.lastElementRead == 0 ? 1 : 1000 + c.lastElementRead;
    EXPECT_EQ(PassSink.load(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryReadPassSweep,
                         ::testing::Values(SweepCase{1, 0}, SweepCase{8, 0}, SweepCase{9, 8},
                                           SweepCase{510, 504}, SweepCase{512, 504},
                                           SweepCase{2097152, 2097144}));

// Worker threads run passes over the same elements at once; the accesses must not race.
TEST(MemoryReadPass, ConcurrentPassesOverTheSameElements) {
    FillWorkBuffer(0);
    std::int32_t figures[2] = {-1, -1};
    std::thread first([&] { figures[0] = MemoryReadPass(1024, 2); });
    std::thread second([&] { figures[1] = MemoryReadPass(1024, 2); });
    first.join();
    second.join();
    EXPECT_GE(figures[0], 0);
    EXPECT_GE(figures[1], 0);
    EXPECT_EQ(WorkBuffer[2], 1);
    EXPECT_EQ(WorkBuffer[3], 0);
}

}  // namespace
