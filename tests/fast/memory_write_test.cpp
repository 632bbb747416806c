// The memory figures: the middle of a few rounds of sweeps, each sweep timed alone after the block
// was flushed from the caches outside its timed interval; the write leaves its ones in the block.
#include "sysinfo/memory_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/work_buffer.h"
#include "platform/cache_flush.h"
#include "support/stepping_ticks.h"
#include "sysinfo/memory_rounds.h"
#include "sysinfo/memory_speeds.h"

namespace {

constexpr std::uint64_t Ms = 1000000;

TEST(MeasureMemoryWrite, LeavesOneInTheFirst16MiBOnly) {
    std::fill(WorkBuffer, WorkBuffer + WorkBufferLength, -1);
    MeasureMemoryWrite();
    EXPECT_EQ(std::count(WorkBuffer, WorkBuffer + 2097152, 1), 2097152);
    EXPECT_EQ(WorkBuffer[2097152], -1);
}

// The bytes of the middle round's sweeps over their summed time: a round adds sweeps, each timed
// alone, until their times reach 5 ms. An interval of 0 ns counts as 1 ns, a clock that does not
// move still ends each round, and the figure stops at the largest 32-bit number.
TEST(MeasureMemoryWrite, MillionsOfBytesPerSecondOfTheMiddleRound) {
    const struct {
        std::size_t elements;
        std::vector<std::uint64_t> steps;  // before a sweep, then the sweep itself, and so on
        std::int32_t figure;
    } cases[] = {
        {2097152, {1, 1250000}, 13421},  // four sweeps a round
        // Rounds of 5 ms, 1.5 + 4 ms and 7 ms: the first is the middle one and counts, neither the
        // best (the second, 6100) nor its fastest sweep (11184) nor the worst (2396).
        {2097152, {1, 5 * Ms, 1, 1500000, 1, 4 * Ms, 1, 7 * Ms}, 3355},
        {2097152,
         {1, 7 * Ms, 1, 5 * Ms, 1, 1500000, 1, 4 * Ms},
         3355},  // the same, in another order
        {2097152, {1, 137 * Ms}, 122},
        {1024, {1, 0}, INT32_MAX},
    };
    std::vector<std::int64_t> small(1024);
    for (const auto& c : cases) {
        const SteppingNanoseconds clock(c.steps);
        EXPECT_EQ(MeasureMemoryWrite(c.elements == 1024 ? small.data() : WorkBuffer, c.elements),
                  c.figure)
            << c.steps[1];
    }
}

// The figure counts the bytes truly read: whole groups of eight elements.
TEST(MeasureBlockRead, MiBPerSecondOfTheBytesRead) {
    // 1 MiB less two elements, read as 1 MiB: the last group is read whole, so the vector holds it.
    std::vector<std::int64_t> block(131072);
    const SteppingNanoseconds clock({1, 2 * Ms});
    EXPECT_EQ(MeasureBlockRead(block.data(), 131070), 500);
}

// What happened, in order: each flush with its range, each reading of the clock.
std::vector<std::string> events;
const void* blockStart = nullptr;

void NoteFlush(const volatile void* start, std::size_t bytes) {
    events.push_back(std::string("flush") + (start == blockStart ? "" : " elsewhere") + " " +
                     std::to_string(bytes));
}

class MemoryFigureOrder : public ::testing::Test {
  protected:
    static constexpr std::uint64_t Step = MemoryRoundNanoseconds / 2;
    static constexpr int Sweeps = 2 * MemoryFigureRounds;
    void SetUp() override {
        events.clear();
        platform::SetFlushWatch(&NoteFlush);
        // Every sweep lasts one step: two sweeps a round.
        platform::SetNanosecondSource([]() -> std::uint64_t {
            events.push_back("clock");
            return Step * events.size();
        });
    }
    void TearDown() override {
        platform::SetFlushWatch(nullptr);
        platform::SetNanosecondSource(nullptr);
        platform::SetMachineCacheFlush(std::nullopt);
    }
};

// Every sweep starts from a block flushed whole, and no flush falls inside a timed interval.
TEST_F(MemoryFigureOrder, TheBlockIsFlushedBeforeEachTimedSweep) {
    if (!platform::MachineCacheFlush().Possible()) GTEST_SKIP() << "this processor cannot flush";
    blockStart = WorkBuffer;
    MeasureMemoryWrite(WorkBuffer, 1024);
    std::vector<std::string> expected;
    for (int i = 0; i < Sweeps; ++i)
        expected.insert(expected.end(), {"flush 8192", "clock", "clock"});
    EXPECT_EQ(events, expected);

    events.clear();
    MeasureBlockRead(WorkBuffer, 1020);  // read as 1,024 elements
    EXPECT_EQ(events, expected);
}

// A processor without a flush instruction still gets its figures, from the sweeps alone, and
// says so.
TEST_F(MemoryFigureOrder, WithoutAFlushInstructionTheSweepsStillCount) {
    platform::SetMachineCacheFlush(platform::CacheFlush{});
    const MemorySpeeds speeds = MeasureMemorySpeeds();
    EXPECT_FALSE(speeds.flushed);
    EXPECT_EQ(speeds.blockBytes, 16u << 20);
    EXPECT_GT(speeds.read, 0);
    EXPECT_GT(speeds.write, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "clock"), 4 * Sweeps);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e != "clock"; }),
              0);
}

}  // namespace
