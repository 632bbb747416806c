/*
 * Pins the results of the arithmetic kernels by running each on small inputs or for a single pass.
 * Results that must be exact are compared for equality, the rest within a number of ulps or a
 * tolerance fine enough to need extended precision in most of the long double checks. The prime
 * probe and the hyperbolic cosecant hand their intermediate values to a callback, which lets the
 * tests check the order of the work as well as its values.
 */
#include "bench/fpu_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "bench/general_power.h"
#include "bench/newton_sqrt.h"
#include "support/ulps.h"

namespace {

// NaN has its own check because it compares false with every number: a guard written as x <= 0
// would let it through to the iteration.
TEST(NewtonSqrtTest, ZeroNegativeAndNanGiveZero) {
    EXPECT_EQ(NewtonSqrt(0.0L), 0.0L);
    EXPECT_EQ(NewtonSqrt(-9.0L), 0.0L);
    EXPECT_EQ(NewtonSqrt(std::numeric_limits<long double>::quiet_NaN()), 0.0L);
}

TEST(NewtonSqrtTest, ConvergesToTheNearestExtendedValue) {
    EXPECT_EQ(NewtonSqrt(16.0L), 4.0L);
    EXPECT_EQ(NewtonSqrt(2.0L), std::sqrt(2.0L));
    EXPECT_EQ(NewtonSqrt(1e6L), 1000.0L);
    EXPECT_EQ(NewtonSqrt(2'500'000.0L), std::sqrt(2'500'000.0L));
}

struct PowerCase {
    long double base;
    long double exponent;
    long double expected;
};

class GeneralPowerExactTest : public testing::TestWithParam<PowerCase> {};

// The comparison uses the full long double values; the casts to double serve the failure message
// alone.
TEST_P(GeneralPowerExactTest, WholeExponentsAreExact) {
    const PowerCase& c = GetParam();
    EXPECT_EQ(GeneralPower(c.base, c.exponent), c.expected)
        << static_cast<double>(c.base) << "^" << static_cast<double>(c.exponent);
}

// With base -1 the parity of the exponent decides the sign: 22,999,999 is odd and gives -1,
// 23,000,000 is even and gives 1. 2,147,483,647 is 2^31 - 1, the last whole exponent on the exact
// path, tried with both signs. 2^-2 is 0.25, which binary holds exactly, so equality is fair there
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralPowerExactTest,
    testing::Values(PowerCase{-1.0L, 1.0L, -1.0L}, PowerCase{-1.0L, 2.0L, 1.0L},
                    PowerCase{-1.0L, 22'999'999.0L, -1.0L}, PowerCase{-1.0L, 23'000'000.0L, 1.0L},
                    PowerCase{-1.0L, 2'147'483'647.0L, -1.0L},
                    PowerCase{-1.0L, -2'147'483'647.0L, -1.0L}, PowerCase{-1.0L, -4.0L, 1.0L},
                    PowerCase{2.0L, 10.0L, 1024.0L}, PowerCase{2.0L, -2.0L, 0.25L},
                    PowerCase{3.0L, 5.0L, 243.0L}, PowerCase{-3.0L, 3.0L, -27.0L},
                    PowerCase{7.0L, 0.0L, 1.0L}, PowerCase{0.0L, 0.0L, 1.0L},
                    PowerCase{0.0L, 3.0L, 0.0L}, PowerCase{0.0L, 0.5L, 0.0L}));

TEST(GeneralPowerTest, OtherExponentsGoThroughExpAndLn) {
    EXPECT_LE(UlpsApart(GeneralPower(2.0L, 0.5L), std::sqrt(2.0L)), 8);
    EXPECT_LE(UlpsApart(GeneralPower(10.0L, 2.5L), std::pow(10.0L, 2.5L)), 16);
    // Beyond 2^31 - 1 a whole exponent takes the logarithm too: 1^(2^31) is still 1.
    EXPECT_EQ(GeneralPower(1.0L, 2'147'483'648.0L), 1.0L);
    // A negative base has no real logarithm, so a fractional exponent must end in NaN and not in
    // some ordinary number.
    EXPECT_TRUE(std::isnan(GeneralPower(-1.0L, 0.5L)));
}

struct FactorialCase {
    std::int64_t n;
    std::int64_t expected;
};

class FactorialInt64Test : public testing::TestWithParam<FactorialCase> {};

// 20! is the largest factorial that fits in 64 signed bits. 21! is 51,090,942,171,709,440,000;
// taking away 3 x 2^64 leaves the negative value in the table.
TEST_P(FactorialInt64Test, WrapsModulo2To64) {
    EXPECT_EQ(FactorialInt64(GetParam().n), GetParam().expected) << GetParam().n << "!";
}

INSTANTIATE_TEST_SUITE_P(Cases, FactorialInt64Test,
                         testing::Values(FactorialCase{0, 1}, FactorialCase{1, 1},
                                         FactorialCase{5, 120},
                                         FactorialCase{20, 2'432'902'008'176'640'000},
                                         FactorialCase{21, -4'249'290'049'419'214'848},
                                         FactorialCase{25, 7'034'535'277'573'963'776},
                                         FactorialCase{40, -70'609'262'346'240'000}));

// A product wraps to zero once it holds 64 factors of two. 40! holds 20 + 10 + 5 + 2 + 1 = 38, so
// its low 64 bits cannot all be zero. A zero here would make a reciprocal, such as those summed
// for e, infinite.
TEST(FactorialInt64Test, NoneOfTheFirstFortyWrapsToZero) {
    for (std::int64_t n = 1; n <= 40; ++n) {
        EXPECT_NE(FactorialInt64(n), 0) << n << "!";
    }
}

struct PrimeCase {
    std::int32_t n;
    std::vector<std::int32_t> divisorsTried;
};

class PrimeProbeTest : public testing::TestWithParam<PrimeCase> {};

// Divisors come in pairs d and d + 2, with the next pair six further on: 3 and 5, then 9 and 11.
// The limit is compared with the first of a pair, so 97 with limit 10 still tries 11. A divisor
// that fits ends the probe at once: 9 stops at 3 without trying 5. The even inputs in the table
// try none.
TEST_P(PrimeProbeTest, TriesDivisorsInPairsBelowTheLimit) {
    std::vector<std::int32_t> tried;
    PrimeProbeWith(GetParam().n, [&](std::int32_t d) { tried.push_back(d); });
    EXPECT_EQ(tried, GetParam().divisorsTried) << "n = " << GetParam().n;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrimeProbeTest,
    testing::Values(PrimeCase{1, {}}, PrimeCase{3, {}}, PrimeCase{5, {}},  // limits 2, 2, 3
                    PrimeCase{7, {}},                                      // limit 3
                    PrimeCase{9, {3}}, PrimeCase{25, {3, 5}},
                    PrimeCase{49, {3, 5}},  // limit 8: 9 is not below it
                    PrimeCase{121, {3, 5, 9, 11}},
                    PrimeCase{97, {3, 5, 9, 11}},  // limit 10: 11 ends the pair
                    PrimeCase{2, {}}, PrimeCase{1'000'000, {}}));

TEST(MandelbrotTest, PassEscapesAfterOneBlockAtItsSecondTest) {
    const MandelbrotCounts counts = MandelbrotPass();
    EXPECT_EQ(counts.steps, 5);
    EXPECT_EQ(counts.tests, 2);
}

// The state goes in with values unlike a fresh start, so the result shows that the pass resets
// both members itself.
TEST(FactorialFpuTest, PassRestartsAndEndsAt39) {
    FactorialFpuState state{5.0L, 100};
    FactorialFpuPass(state);
    EXPECT_EQ(state.n, 39);
    const long double factorial39 =
        20'397'882'081'197'443'358'640'281'739'902'897'356'800'000'000.0L;
    // Dividing by the expected value, about 2.2e46, brings the comparison to 1, where the
    // tolerance of 1e-17 is a relative one.
    EXPECT_TRUE(NearExtended(state.f / (1.1L * factorial39), 1.0L, 1e-17L));
}

TEST(DigitETest, PassSumsFromTheFirstFactorialNotTheZeroth) {
    // 1/1! + ... + 1/20! is e - 1; the wrapped factorials beyond add less than 1e-16.
    EXPECT_TRUE(NearExtended(DigitEPass(), 1.71828182845904523536L, 1e-15L));
}

// The leading 1 of the series for pi/4 is not added, hence the limit pi/4 - 1. Counts round up to
// a multiple of four: 1 and 4 both give four terms, 5 gives eight. After 100,000 terms the error
// of the alternating sum is below the next term, 1/200,003 or about 5e-6, inside the 1e-5 allowed.
TEST(DigitPiTest, SeriesStartsAtOneAndRunsWholeBlocksOfFour) {
    const double fourTerms = -1.0 / 3 + 1.0 / 5 - 1.0 / 7 + 1.0 / 9;
    const double eightTerms = fourTerms - 1.0 / 11 + 1.0 / 13 - 1.0 / 15 + 1.0 / 17;
    EXPECT_NEAR(DigitPiSeries(1), fourTerms, 1e-16);
    EXPECT_NEAR(DigitPiSeries(4), fourTerms, 1e-16);
    EXPECT_NEAR(DigitPiSeries(5), eightTerms, 1e-16);
    EXPECT_NEAR(DigitPiSeries(100'000), std::numbers::pi / 4 - 1, 1e-5);
}

// At 20 the result is about 8.5e-18 below 1. Double precision would round that to 1 and miss the
// tolerance, so this input shows that extended precision is kept throughout.
TEST(HyperbolicTangentTest, MatchesLibm) {
    for (long double x : {0.5L, 1.0L, 3.0L, 20.0L, 250.0L}) {
        EXPECT_TRUE(NearExtended(HyperbolicTangent(x), std::tanh(x), 1e-18L))
            << static_cast<double>(x);
    }
}

// Three turns by a must equal one turn by 3a. The angle is in radians, so 359 is not nearly a full
// circle.
TEST(PlanetRotationTest, ThreeTurnsRotateByThreeTimesTheAngle) {
    for (std::int32_t a : {0, 1, 2, 359}) {
        const PlanetPoint p = RotateThreeTimes(a, 1.1L, 1.1L);
        const long double c = std::cos(3.0L * a);
        const long double s = std::sin(3.0L * a);
        EXPECT_TRUE(NearExtended(p.x, 1.1L * c - 1.1L * s, 1e-15L)) << a;
        EXPECT_TRUE(NearExtended(p.y, 1.1L * s + 1.1L * c, 1e-15L)) << a;
    }
}

TEST(HyperbolicCosecantTest, SixValuesInOrder) {
    // Three different positive values: a swapped index changes most results, and each sign term is
    // 1.
    const std::int32_t i = 2, j = 3, k = 5;
    std::vector<long double> values;
    HyperbolicCosecantIteration(i, j, k, [&](long double v) { values.push_back(v); });
    using std::cos;
    using std::sqrt;
    const std::vector<long double> expected = {
        cos((sqrt(26.0L) + 1) / 5),              // k k + 1, sgn k, / k
        cos((cos(3.0L) * sqrt(10.0L) + 1) / 3),  // j
        cos((sqrt(5.0L) + 1) / 2),               // i
        cos((cos(5.0L) * sqrt(7.0L) + 1) / 2),   // cos k, j i + 1, / i
        cos((sqrt(16.0L) + 1) / 2),              // j k + 1, / i
        cos((sqrt(16.0L) + 1) / 2),              // k j + 1, / i
    };
    // The loop indexes both vectors, so their sizes have to agree before it starts.
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t v = 0; v < values.size(); ++v) {
        EXPECT_TRUE(NearExtended(values[v], expected[v], 1e-17L)) << "value " << v + 1;
    }
}

}  // namespace
