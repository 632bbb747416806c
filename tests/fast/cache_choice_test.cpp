// The sizes the cache panels show and the blocks their speeds come from: the reported caches of
// the captured machines and of a few others, and the timing's decision where nothing is reported.
#include "sysinfo/cache_choice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/cpu_capture.h"

namespace {

using platform::CacheKind;

constexpr std::uint64_t KiB = 1024, MiB = 1024 * 1024;

// Figures that fall gently and never drop by the timing's factors; pass i's figure is 10000 - i,
// so a figure names the pass it came from.
L2Figures L2Gentle() {
    L2Figures f{};
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = std::int32_t(10000 - i);
    return f;
}
L1Figures L1Gentle() {
    L1Figures f{};
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = std::int32_t(20000 - i);
    return f;
}

struct Machine {
    const char* name;
    ReportedCacheSizes sizes;
    std::string l1Text;
    std::int32_t l1Units, l1Speed;
    std::string l2Text;
    std::int32_t l2Bytes, l2Speed;
};

std::ostream& operator<<(std::ostream& out, const Machine& m) {
    return out << m.name;
}

class CacheChoice : public ::testing::TestWithParam<Machine> {};

TEST_P(CacheChoice, ReportedSizesAtTheFiguresOfTheBlocksInside) {
    const Machine& m = GetParam();
    const CacheDecision l2 = ChooseL2(m.sizes, m.sizes.l1Data, L2Gentle());
    const CacheDecision l1 = ChooseL1(m.sizes, L1Gentle(), l2.speed);
    EXPECT_EQ(l1.SizeText(), m.l1Text);
    EXPECT_EQ(l1.size, m.l1Units);
    EXPECT_EQ(l1.speed, m.l1Speed);
    EXPECT_EQ(l1.speedPanel.has_value(), l1.reported);
    EXPECT_EQ(l2.SizeText(), m.l2Text);
    EXPECT_EQ(l2.size, m.l2Bytes);
    EXPECT_EQ(l2.speed, m.l2Speed);
}

// L1 series indices: 6 = 4,090 elements (under 32 KiB), 7 = 8,190. L2 series indices: 6 = 64 KiB,
// 7 = 512 KiB... see the series; the speed names the pass.
INSTANTIATE_TEST_SUITE_P(
    Machines, CacheChoice,
    ::testing::Values(
        // Skylake-SP Xeon: 32 KiB, 1 MiB, 35.75 MiB L3.
        Machine{"xeon",
                {32 * KiB, 1 * MiB, 36608 * KiB},
                "32 Kbyte",
                4090,
                20000 - 6,
                "1024 Kbyte",
                524288,
                10000 - 6},
        // EPYC 7302P: 32 KiB, 512 KiB, 16 MiB per L3.
        Machine{"epyc",
                {32 * KiB, 512 * KiB, 16 * MiB},
                "32 Kbyte",
                4090,
                20000 - 6,
                "512 Kbyte",
                262144,
                10000 - 5},
        // Zen 5 VM: 48 KiB, 1 MiB; the L3 it claims (508 MiB) is beyond the largest block.
        Machine{"zen5_vm",
                {48 * KiB, 1 * MiB, 508 * MiB},
                "48 Kbyte",
                4090,
                20000 - 6,
                "1024 Kbyte",
                524288,
                10000 - 6},
        // Core 2: no L3; its 6 MiB L2 is the last level.
        Machine{"core2",
                {32 * KiB, 6 * MiB, 6 * MiB},
                "32 Kbyte",
                4090,
                20000 - 6,
                "6144 Kbyte",
                2097152,
                10000 - 8},
        // A small last level.
        Machine{"small_l2",
                {16 * KiB, 256 * KiB, 256 * KiB},
                "16 Kbyte",
                2040,
                20000 - 5,
                "256 Kbyte",
                131072,
                10000 - 4},
        // Nothing reported: the timing decides, here its fallbacks.
        Machine{"unreported", {}, "8 Kbyte", 1020, 13000 - 4, "64 Kbyte", 65536, 10000 - 3}),
    [](const auto& p) { return std::string(p.param.name); });

// The panels of the captured machines, from their reported topologies.
struct Capture {
    const char* name;
    const char* tree;
    platform::ProcessorCounts counts;
    std::uint64_t l1, l2, lastLevel;
};

class CapturedMachine : public ::testing::TestWithParam<Capture> {};

TEST_P(CapturedMachine, SizesForThePanels) {
    const Capture& c = GetParam();
    const auto topology =
        platform::ReportedCaches(c.tree ? CpuFixture(c.tree) : std::string(),
                                 platform::CpuidFromCapture(CpuidFixture(c.name)), c.counts);
    const ReportedCacheSizes sizes = ReportedSizesOf(topology);
    EXPECT_EQ(sizes.l1Data, c.l1);
    EXPECT_EQ(sizes.l2, c.l2);
    EXPECT_EQ(sizes.lastLevel, c.lastLevel);
    EXPECT_EQ(ChooseL1(sizes, L1Gentle(), 0).SizeText(), KbyteText(c.l1));
}

INSTANTIATE_TEST_SUITE_P(
    Captures, CapturedMachine,
    ::testing::Values(
        // Hybrid: the performance cores' 48 KiB and 1.25 MiB, not the efficient cores' 32 KiB and
        // 2 MiB shared by four.
        Capture{"hybrid_i5_12600k",
                "hybrid_i5_12600k.cpu_tree.txt",
                {16, 10, 1},
                48 * KiB,
                1280 * KiB,
                20 * MiB},
        Capture{"amd_epyc_7302p", nullptr, {32, 16, 1}, 32 * KiB, 512 * KiB, 16 * MiB},
        Capture{"vm_epyc", "vm_epyc.cpu_tree.txt", {2, 2, 1}, 48 * KiB, 1 * MiB, 508 * MiB},
        Capture{"core2_e8400", "core2_e8400.cpu_tree.txt", {2, 2, 1}, 32 * KiB, 6 * MiB, 6 * MiB}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CacheChoice, HybridPanelTexts) {
    const ReportedCacheSizes sizes{48 * KiB, 1280 * KiB, 20 * MiB};
    EXPECT_EQ(ChooseL2(sizes, sizes.l1Data, L2Gentle()).SizeText(), "1280 Kbyte");
    // Half of 1.25 MiB holds 512 KiB, the largest block under it.
    EXPECT_EQ(ChooseL2(sizes, sizes.l1Data, L2Gentle()).size, 524288);
}

}  // namespace
