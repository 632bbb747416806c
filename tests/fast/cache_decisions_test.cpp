/*
 * Pins the rules that turn one speed figure per timing pass into a cache size and speed, for L2
 * and L1 separately. Table rows feed a series of figures to the decision function and compare the
 * whole result. A pass whose figure exceeds the next pass's by more than a fixed factor marks a
 * cache's end, and the last such drop wins. Without a drop a fixed size comes back; the L2 speed
 * then comes from its own series, the L1 speed from the L2 speed handed in.
 */
#include "sysinfo/cache_decisions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Figures all alike (no drop anywhere), with some passes given other figures.
template <class Figures>
Figures FlatExcept(std::int32_t flat, const std::vector<std::pair<int, std::int32_t>>& passes) {
    Figures figures;
    figures.fill(flat);
    // The pass is a plain index, so it must lie within the series.
    for (const auto& [pass, figure] : passes) figures[pass] = figure;
    return figures;
}

struct Expected {
    std::string sizeText;
    // Bytes for L2 but eight-byte elements for L1: a drop after 2,048 elements gives 16384 for L2,
    // while one after 1,530 gives 1530 for L1, shown as 12 Kbyte.
    std::int32_t size;
    std::int32_t speed;
    // Empty when the size is the fallback, which leaves the speed panel as it was; otherwise equal
    // to the speed.
    std::optional<std::int32_t> speedPanel;
};

void ExpectDecision(const CacheDecision& decision, const Expected& expected) {
    EXPECT_EQ(decision.SizeText(), expected.sizeText);
    EXPECT_EQ(decision.size, expected.size);
    EXPECT_EQ(decision.speed, expected.speed);
    EXPECT_EQ(decision.speedPanel, expected.speedPanel);
}

struct L2Case {
    const char* name;
    L2Figures figures;
    Expected expected;
};

class L2Decision : public ::testing::TestWithParam<L2Case> {};

// The figure must exceed 1.37 times the next one: 1,371 before 1,000 is a drop, 1,370 is not. In
// the gentle series the steepest fall is 2,000 to 1,500, about 1.33, so nothing qualifies.
TEST_P(L2Decision, TakesTheLastDropByMoreThan137Percent) {
    ExpectDecision(DecideL2(GetParam().figures), GetParam().expected);
}

// Pass indices: 0 = 1,024 elements, 1 = 2,048, 3 = 8,192, 7 = 131,072, 10 = 1,048,576.
INSTANTIATE_TEST_SUITE_P(
    Cases, L2Decision,
    ::testing::Values(
        // Falling gently everywhere: the 64 KiB fallback at the 8,192-element figure, panel
        // untouched.
        L2Case{"NoDrop",
               {{9000, 7000, 6000, 5000, 4000, 3500, 3000, 2500, 2000, 1500, 1200, 1000}},
               {"64 Kbyte", 65536, 5000, std::nullopt}},
        L2Case{"TwoDropsLaterWins",
               FlatExcept<L2Figures>(1000, {{1, 2000}, {7, 3000}}),
               {"1024 Kbyte", 1048576, 3000, 3000}},
        L2Case{"ExactlyFactorIsNoDrop",
               FlatExcept<L2Figures>(1000, {{1, 1370}}),
               {"64 Kbyte", 65536, 1000, std::nullopt}},
        L2Case{"JustAboveFactorDrops",
               FlatExcept<L2Figures>(1000, {{1, 1371}}),
               {"16 Kbyte", 16384, 1371, 1371}},
        L2Case{"FirstRow", FlatExcept<L2Figures>(1000, {{0, 1371}}), {"8 Kbyte", 8192, 1371, 1371}},
        L2Case{"LastRow",
               FlatExcept<L2Figures>(1000, {{10, 2000}}),
               {"8192 Kbyte", 8388608, 2000, 2000}}),
    [](const auto& p) { return std::string(p.param.name); });

struct L1Case {
    const char* name;
    L1Figures figures;
    // Matters only without a drop: 500 x 1.3 gives the 650 of the fallback rows, while rows with a
    // drop keep their own pass's figure.
    std::int32_t l2Speed;
    Expected expected;
};

class L1Decision : public ::testing::TestWithParam<L1Case> {};

// In the last-pass row, 1,000 at pass 9 against 100 at pass 10 would be a drop; expecting the
// fallback shows that pass 10 is not compared.
TEST_P(L1Decision, TakesTheLastDropByMoreThan130Percent) {
    ExpectDecision(DecideL1(GetParam().figures, GetParam().l2Speed), GetParam().expected);
}

// Pass indices: 0 = 128 elements, 2 = 510, 3 = 1,020, 4 = 1,530, 8 = 16,380, 9 = 32,760, 10 =
// 65,500.
INSTANTIATE_TEST_SUITE_P(
    Cases, L1Decision,
    ::testing::Values(
        L1Case{"ExactlyFactorIsNoDrop",
               FlatExcept<L1Figures>(1000, {{4, 1300}}),
               500,
               {"8 Kbyte", 1020, 650, std::nullopt}},
        // The stored 1.3 lies just below 1.3, so 1,300 x 1.3 comes out just below 1,690.
        L1Case{"EqualToTheExactProductDrops",
               FlatExcept<L1Figures>(1300, {{4, 1690}}),
               500,
               {"12 Kbyte", 1530, 1690, 1690}},
        L1Case{"DropAfter1020StandsFor1024",
               FlatExcept<L1Figures>(1000, {{3, 2000}}),
               500,
               {"8 Kbyte", 1024, 2000, 2000}},
        L1Case{"DropAfter510StandsFor512",
               FlatExcept<L1Figures>(1000, {{2, 2000}}),
               500,
               {"4 Kbyte", 512, 2000, 2000}},
        L1Case{"LaterDropWins",
               FlatExcept<L1Figures>(1000, {{0, 5000}, {8, 3000}}),
               500,
               {"128 Kbyte", 16380, 3000, 3000}},
        // The last pass takes part in no decision.
        L1Case{"LastPassDecidesNothing",
               FlatExcept<L1Figures>(1000, {{10, 100}}),
               500,
               {"8 Kbyte", 1020, 650, std::nullopt}},
        // Fallback figure: L2 speed x 1.3, nearest. 136.5 and 123.5 exactly, but the stored 1.3
        // puts both products just below the half.
        L1Case{"FallbackFrom105",
               FlatExcept<L1Figures>(1000, {}),
               105,
               {"8 Kbyte", 1020, 136, std::nullopt}},
        L1Case{"FallbackFrom95",
               FlatExcept<L1Figures>(1000, {}),
               95,
               {"8 Kbyte", 1020, 123, std::nullopt}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
