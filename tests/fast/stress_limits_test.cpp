// The words that size a stress run, and the thread count against a restricted affinity mask.
#include "diag/stress_limits.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <string>
#include <thread>

#include "platform/affinity.h"

namespace {

using std::chrono::seconds;

// One word and what parsing it must give. errorPart is compared only when seconds is 0, so the
// accepted cases leave it empty.
struct DurationCase {
    const char* text;
    long long seconds;  // 0: refused
    const char* errorPart;
};

class StressDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(StressDuration, ParsesOrNamesTheWord) {
    const DurationCase& c = GetParam();
    const auto parsed = ParseStressDuration(c.text);
    if (c.seconds > 0) {
        // ASSERT, not EXPECT: the next line dereferences the value, which is undefined when
        // parsing refused the word.
        ASSERT_TRUE(parsed.value) << parsed.error;
        EXPECT_EQ(parsed.value->count(), c.seconds);
    } else {
        EXPECT_FALSE(parsed.value);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
        // The message must quote the word as it was given, so even the empty word has to appear,
        // as ''.
        EXPECT_NE(parsed.error.find(std::string("'") + c.text + "'"), std::string::npos);
    }
}

// 1000h is 3600000 s and passes, 1001h does not; 0s is well formed but under the minimum.
// 9223372036854775808 is 2^63 and 18446744073709551616 is 2^64, each one past the signed and
// unsigned 64-bit maximum. The last case is both too large and in an unknown unit, and the unit is
// what must be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, StressDuration,
    ::testing::Values(DurationCase{"30s", 30, ""}, DurationCase{"10m", 600, ""},
                      DurationCase{"2h", 7200, ""}, DurationCase{"45", 45, ""},
                      DurationCase{"1000h", 3600000, ""}, DurationCase{"0s", 0, "at least 1s"},
                      DurationCase{"-5m", 0, "whole number"},
                      DurationCase{"10x", 0, "a bare number counts seconds"},
                      DurationCase{"", 0, "whole number"}, DurationCase{"s", 0, "whole number"},
                      DurationCase{"1.5h", 0, "whole number"}, DurationCase{"1001h", 0, "at most"},
                      // Out of range however far: one message, whether or not the number fits
                      // in 64 bits.
                      DurationCase{"9223372036854775808s", 0, "at most 1000h"},
                      DurationCase{"18446744073709551616", 0, "at most 1000h"},
                      DurationCase{"99999999999999999999s", 0, "at most 1000h"},
                      DurationCase{"99999999999999999999x", 0, "a bare number counts seconds"}));

constexpr std::uint64_t MiB = 1ull << 20;
// Passed in as a fixed figure, so the expected sizes do not depend on the memory of the machine
// running the tests.
constexpr std::uint64_t kAvailable = 4096 * MiB;

struct MemoryCase {
    const char* text;
    std::uint64_t bytes;  // 0: refused
    const char* errorPart;
};

class StressMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(StressMemory, ParsesWithinTheAvailableMemory) {
    const MemoryCase& c = GetParam();
    const auto parsed = ParseStressMemory(c.text, kAvailable, 8192);
    if (c.bytes > 0) {
        ASSERT_TRUE(parsed.value) << parsed.error;
        EXPECT_EQ(*parsed.value, c.bytes);
    } else {
        EXPECT_FALSE(parsed.value);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    }
}

// Suffixes count in powers of 1024, with or without B or iB: 3GB is 3072 MiB. Their case matters,
// so 1Gb is refused. 99999999999G overflows 64 bits once multiplied and 2^64 does so as written;
// both must still be called too large, where a wrapped 2^64 would be 0 and be called too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, StressMemory,
    ::testing::Values(MemoryCase{"512M", 512 * MiB, ""}, MemoryCase{"2G", 2048 * MiB, ""},
                      MemoryCase{"1536MiB", 1536 * MiB, ""}, MemoryCase{"64K", 64 * 1024, ""},
                      MemoryCase{"3GB", 3072 * MiB, ""}, MemoryCase{"65536", 65536, ""},
                      // Everything up to the available memory less what the machine keeps.
                      MemoryCase{"3840M", 3840 * MiB, ""},
                      MemoryCase{"3841M", 0, "larger than the available memory"},
                      MemoryCase{"5G", 0, "larger than the available memory"},
                      MemoryCase{"1T", 0, "larger than the available memory"},
                      MemoryCase{"99999999999G", 0, "larger than the available memory"},
                      MemoryCase{"18446744073709551616", 0, "larger than the available memory"},
                      MemoryCase{"4K", 0, "smaller than"}, MemoryCase{"0", 0, "smaller than"},
                      MemoryCase{"2X", 0, "whole number"}, MemoryCase{"-1G", 0, "whole number"},
                      MemoryCase{"G", 0, "whole number"}, MemoryCase{"1Gb", 0, "whole number"}));

// The smallest limit wins. A quarter of 4096 MiB is 1024 MiB, which two threads reach at 512 MiB
// each and eight do not exceed; one thread stops at its 512 MiB. Of 300 MiB, what is left after
// the reserve is less than the 75 MiB quarter. 100 MiB is below the reserve and must give 0, not
// an unsigned wrap to a huge size.
TEST(StressMemoryDefault, IsAQuarterOfTheAvailableWithinItsLimits) {
    EXPECT_EQ(DefaultStressMemory(kAvailable, 2), 1024 * MiB);
    EXPECT_EQ(DefaultStressMemory(kAvailable, 8), 1024 * MiB);
    EXPECT_EQ(DefaultStressMemory(kAvailable, 1), 512 * MiB);  // the share of one thread
    EXPECT_EQ(DefaultStressMemory(300 * MiB, 2), 300 * MiB - kStressReserveBytes);
    EXPECT_EQ(DefaultStressMemory(100 * MiB, 2), 0u);
}

TEST(StressThreadCount, ParsesAllOrANumber) {
    const auto all = ParseThreadCount("all");
    ASSERT_TRUE(all.value);
    EXPECT_TRUE(all.value->all);
    EXPECT_EQ(ResolveThreadCount(*all.value, 6), 6u);
    const auto three = ParseThreadCount("3");
    ASSERT_TRUE(three.value);
    EXPECT_EQ(ResolveThreadCount(*three.value, 6), 3u);
    // More threads than processors is allowed: the extra ones run unpinned.
    EXPECT_EQ(ResolveThreadCount(*three.value, 1), 3u);
    // "All" is refused because the word is case-sensitive, and "2x" because trailing characters
    // are not dropped.
    for (const char* bad : {"0", "-1", "two", "2x", "", "1025", "All"}) {
        const auto refused = ParseThreadCount(bad);
        EXPECT_FALSE(refused.value) << bad;
        EXPECT_NE(refused.error.find(std::string("'") + bad + "'"), std::string::npos) << bad;
    }
}

// "all" follows the mask the process runs under, not the machine's count: a thread restricted to
// one processor sees one.
TEST(StressThreadCount, AllFollowsARestrictedAffinityMask) {
    const std::vector<unsigned> machine = platform::AllowedProcessors();
    ASSERT_FALSE(machine.empty());
    std::vector<unsigned> seen;
    // On Linux, sched_setaffinity with pid 0 changes the calling thread alone, so a separate
    // thread keeps the narrowed mask away from the tests that follow.
    std::thread restricted([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        // Taken from the allowed list, since processor 0 may lie outside the mask this process was
        // given.
        CPU_SET(machine.back(), &one);
        // A failed ASSERT here leaves just the lambda; seen then stays empty and the comparison
        // after the join fails too.
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        seen = platform::AllowedProcessors();
    });
    // seen is written by the other thread without a lock, so it may be read only after the join.
    restricted.join();
    ASSERT_EQ(seen, std::vector<unsigned>{machine.back()});
    EXPECT_EQ(ResolveThreadCount(ThreadCount{true, 0}, unsigned(seen.size())), 1u);
}

}  // namespace
