/*
 * Holds the x87 routines of the platform layer against the long double functions of the standard
 * library, and checks that the FPU control word can be changed and put back. Each case pairs an
 * x87 function with its library counterpart and one argument; a single parameterised body calls
 * both and bounds the distance between the results in units in the last place. The control word is
 * state shared by later code on the same thread, so the test that changes it restores it before it
 * checks the quotient.
 */
#include "platform/x87.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/ulps.h"

namespace {

struct X87Case {
    const char* name;
    long double (*x87)(long double);
    long double (*libm)(long double);
    long double argument;
};

// F2XM1 and FSCALE carry the rounding of x log2 e, worth a few ulps for these arguments.
constexpr long double MaxUlps = 8;

class X87FunctionTest : public testing::TestWithParam<X87Case> {};

TEST_P(X87FunctionTest, AgreesWithLibm) {
    const X87Case& c = GetParam();
    const long double actual = c.x87(c.argument);
    const long double expected = c.libm(c.argument);
    EXPECT_LE(UlpsApart(actual, expected), MaxUlps)
        << c.name << "(" << static_cast<double>(c.argument) << ") = " << static_cast<double>(actual)
        << ", libm " << static_cast<double>(expected);
}

// The library function is overloaded; this wrapper and the three below have one signature each, so
// their addresses fit X87Case::libm.
long double Cos(long double x) {
    return std::cos(x);
}
long double Sin(long double x) {
    return std::sin(x);
}
long double Exp(long double x) {
    return std::exp(x);
}
long double Ln(long double x) {
    return std::log(x);
}

INSTANTIATE_TEST_SUITE_P(
    Values, X87FunctionTest,
    testing::Values(
        X87Case{"cos", platform::X87Cos, Cos, 0.0L}, X87Case{"cos", platform::X87Cos, Cos, 1.0L},
        X87Case{"cos", platform::X87Cos, Cos, -2.5L}, X87Case{"cos", platform::X87Cos, Cos, 200.0L},
        X87Case{"sin", platform::X87Sin, Sin, 0.5L}, X87Case{"sin", platform::X87Sin, Sin, -1.0L},
        X87Case{"sin", platform::X87Sin, Sin, 3.0L}, X87Case{"exp", platform::X87Exp, Exp, 0.0L},
        X87Case{"exp", platform::X87Exp, Exp, 1.0L}, X87Case{"exp", platform::X87Exp, Exp, -1.0L},
        X87Case{"exp", platform::X87Exp, Exp, 0.3L}, X87Case{"exp", platform::X87Exp, Exp, 12.0L},
        X87Case{"exp", platform::X87Exp, Exp, -20.0L}, X87Case{"ln", platform::X87Ln, Ln, 1.0L},
        X87Case{"ln", platform::X87Ln, Ln, 2.0L}, X87Case{"ln", platform::X87Ln, Ln, 0.1L},
        X87Case{"ln", platform::X87Ln, Ln, 1000.0L}));

TEST(X87Test, ExpOfLnGivesTheArgumentBack) {
    // An absolute error in the logarithm becomes a relative error of about the same size in the
    // result, so the bound covers both steps.
    EXPECT_LE(UlpsApart(platform::X87Exp(platform::X87Ln(7.0L)), 7.0L), MaxUlps);
}

TEST(X87Test, ControlWordIsSetAndReadBack) {
    const std::uint16_t saved = platform::FpuControlWord();
    EXPECT_EQ(saved, platform::DefaultFpuControlWord);

    constexpr std::uint16_t doublePrecision = 0x027F;  // 53-bit significand, nearest
    platform::SetFpuControlWord(doublePrecision);
    EXPECT_EQ(platform::FpuControlWord(), doublePrecision);
    // Volatile makes the division happen at run time, under the control word just set, instead of
    // being folded by the compiler.
    volatile long double third = 1.0L;
    third = third / 3.0L;
    platform::SetFpuControlWord(saved);

    EXPECT_EQ(platform::FpuControlWord(), saved);
    // Under the 53-bit setting the quotient was rounded to a double's significand.
    EXPECT_EQ(static_cast<long double>(third), static_cast<long double>(1.0 / 3.0));
}

}  // namespace
