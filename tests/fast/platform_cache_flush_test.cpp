// The flush instruction as CPUID names it on the captured machines, the lines a range covers, and
// a flush that leaves every value as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/cache_flush.h"
#include "support/cpu_capture.h"

namespace {

using platform::FlushInstruction;

TEST(CacheFlushOf, TheCapturedMachines) {
    const struct {
        const char* machine;
        FlushInstruction instruction;
    } cases[] = {{"vm_epyc", FlushInstruction::Clflushopt},
                 {"amd_epyc_7302p", FlushInstruction::Clflushopt},
                 {"hybrid_i5_12600k", FlushInstruction::Clflushopt},
                 {"core2_e8400", FlushInstruction::Clflush}};
    for (const auto& c : cases) {
        const platform::CacheFlush flush =
            platform::CacheFlushOf(platform::CpuidFromCapture(CpuidFixture(c.machine)));
        EXPECT_EQ(flush.instruction, c.instruction) << c.machine;
        EXPECT_EQ(flush.lineBytes, 64u) << c.machine;
        EXPECT_TRUE(flush.Possible()) << c.machine;
    }
}

// Without the CLFSH bit there is no flush, whatever leaf 7 says; a line size of 0 is none either.
TEST(CacheFlushOf, NoneWithoutTheBitOrTheLineSize) {
    platform::CpuidCapture capture = CpuidFixture("vm_epyc");
    platform::CpuidRegisters& basic = capture.leaves[{1, 0}];
    const platform::CpuidRegisters original = basic;
    basic.edx &= ~(1u << 19);
    EXPECT_FALSE(platform::CacheFlushOf(platform::CpuidFromCapture(capture)).Possible());
    basic = original;
    basic.ebx &= ~0xFF00u;
    EXPECT_FALSE(platform::CacheFlushOf(platform::CpuidFromCapture(capture)).Possible());
}

TEST(LinesOf, EveryLineTheRangeTouches) {
    const struct {
        std::uintptr_t start;
        std::size_t bytes;
        std::uintptr_t first;
        std::size_t count;
    } cases[] = {{4096, 64, 4096, 1}, {4096, 65, 4096, 2}, {4100, 60, 4096, 1},
                 {4100, 61, 4096, 2}, {4095, 2, 4032, 2},  {4096, 1 << 20, 4096, 16384},
                 {4096, 0, 0, 0}};
    for (const auto& c : cases) {
        const platform::LineSpan lines =
            platform::LinesOf(reinterpret_cast<const void*>(c.start), c.bytes, 64);
        EXPECT_EQ(lines.first, c.first) << c.start << " + " << c.bytes;
        EXPECT_EQ(lines.count, c.count) << c.start << " + " << c.bytes;
    }
}

// The lines are written back before they are dropped: nothing read afterwards has changed,
// unaligned ends included.
TEST(FlushFromCaches, KeepsEveryValue) {
    std::vector<std::uint64_t> block(100000);
    std::iota(block.begin(), block.end(), 7);
    const std::vector<std::uint64_t> before = block;
    const bool flushed = platform::FlushFromCaches(reinterpret_cast<const char*>(block.data()) + 3,
                                                   block.size() * 8 - 5);
    EXPECT_EQ(flushed, platform::MachineCacheFlush().Possible());
    EXPECT_EQ(block, before);
}

TEST(FlushFromCaches, DoesNothingWhereTheProcessorCannot) {
    platform::SetMachineCacheFlush(platform::CacheFlush{});
    static int watched = 0;
    platform::SetFlushWatch([](const volatile void*, std::size_t) { ++watched; });
    std::vector<std::uint64_t> block(64, 1);
    EXPECT_FALSE(platform::FlushFromCaches(block.data(), 512));
    EXPECT_EQ(watched, 0);
    platform::SetFlushWatch(nullptr);
    platform::SetMachineCacheFlush(std::nullopt);
}

}  // namespace
