// The compute tests' kernels: the Pi loop's error value and the Ferma step's calls and comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/power_int64.h"
#include "diag/digit_pi_step.h"
#include "diag/ferma_check.h"

namespace {

struct ChainCase {
    std::uint32_t iterations;
    std::int32_t errorValue;
};

class DigitPiChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DigitPiChain, ErrorValueFollowsTheDoublingChain) {
    EXPECT_EQ(DigitPiLoop(GetParam().iterations), GetParam().errorValue);
}

INSTANTIATE_TEST_SUITE_P(
    Iterations, DigitPiChain,
    ::testing::Values(ChainCase{0, 3 + 2},  // X = 3, Y = 2
                      ChainCase{1, 6 + 2},  // X = 6, Y = 3 xor 4
                      // X = 2^31 and Y != 4: the value wraps negative, so nothing is shown.
                      ChainCase{31, std::int32_t(0x80000002u)},
                      ChainCase{32, 1},  // X = 0 but Y came from 2^31
                      ChainCase{33, 0}, ChainCase{100000, 0}));

// The sums are checked too: a rising sum one increment high adds one to the value, whatever the
// chain says.
TEST(DigitPiSums, AWrongSumAddsOneToTheErrorValue) {
    EXPECT_EQ(DigitPiLoop(100000, DigitPiSeam::WrongSum), 1);
    EXPECT_EQ(DigitPiLoop(0, DigitPiSeam::WrongSum), 3 + 2 + 1);
    EXPECT_EQ(DigitPiLoop(32, DigitPiSeam::WrongSum), 2);
}

// Records every power call and answers with the true wrapping power.
struct PowerLog {
    static inline std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    static inline int corruptCall = -1;  // this call (0-based) returns a wrong low word

    static std::int64_t Power(std::int64_t base, std::int64_t exponent) {
        const int index = int(calls.size());
        calls.emplace_back(base, exponent);
        const std::int64_t value = PowerInt64(base, exponent);
        return index == corruptCall ? value + 1 : value;
    }
    static void Reset(int corrupt = -1) {
        calls.clear();
        corruptCall = corrupt;
    }
};

TEST(FermaStep, OneIterationCallsTheTenPowersInOrder) {
    PowerLog::Reset();
    int mismatches = 0;
    EXPECT_EQ(FermaStep(7, 2, &PowerLog::Power, [&] { ++mismatches; }), 0);
    using Call = std::pair<std::int64_t, std::int64_t>;
    const std::vector<Call> expected{{7, 2}, {7, 3}, {7, 4}, {7, 5}, {8, 2},
                                     {8, 3}, {8, 4}, {8, 4}, {8, 3}, {8, 2}};
    EXPECT_EQ(PowerLog::calls, expected);
    EXPECT_EQ(mismatches, 0);
}

TEST(FermaStep, RunsLimitMinusOneIterationsWithRisingN) {
    PowerLog::Reset();
    FermaStep(99, 4, &PowerLog::Power, [] {});
    ASSERT_EQ(PowerLog::calls.size(), 30u);
    EXPECT_EQ(PowerLog::calls[4].first, 100);
    EXPECT_EQ(PowerLog::calls[24].first, 102);
    EXPECT_EQ(PowerLog::calls[20].first, 99);
}

TEST(FermaStep, AWrongPowerCountsOnlyWhenItEntersASum) {
    // Second iteration: its (s, 4) call is discarded; its (n, 3) call of the second sum is not.
    for (auto [corrupt, expected] : {std::pair{10 + 2, 0}, std::pair{10 + 8, 1}}) {
        PowerLog::Reset(corrupt);
        int mismatches = 0;
        EXPECT_EQ(FermaStep(0, 5, &PowerLog::Power, [&] { ++mismatches; }), expected);
        EXPECT_EQ(mismatches, expected);
    }
}

TEST(FermaStep, WrappedPowersStillAgreeOverAFullStep) {
    int mismatches = 0;
    EXPECT_EQ(FermaStep(99, FermaIterationLimit, &PowerInt64, [&] { ++mismatches; }), 0);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
