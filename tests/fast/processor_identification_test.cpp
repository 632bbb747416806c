// The core-count and feature captions made from the start-up figures, and the probes themselves.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "app/window/page_texts.h"
#include "platform/processors.h"
#include "support/cpu_flags.h"
#include "support/x87_state.h"
#include "sysinfo/startup_figures.h"

namespace {

struct CoreCountCase {
    std::array<unsigned, 3> counts;  // as the three questions found it
    const char* cores;
    const char* l1Size;
    const char* l2Size;
};

std::ostream& operator<<(std::ostream& out, const CoreCountCase& c) {
    return out << c.counts[0] << "," << c.counts[1] << "," << c.counts[2] << " processors";
}

class CoreCountText : public ::testing::TestWithParam<CoreCountCase> {};

TEST_P(CoreCountText, NamesTheCoresAndPrefixesTheCacheSizes) {
    const CoreCountCase& c = GetParam();
    StartupFigures figures;
    figures.taken = true;
    figures.l1.sizeKbyte = 64;
    figures.l2.sizeKbyte = 2048;
    figures.processorCounts = c.counts;

    const CpuInfoPage page = CpuInfoPageOf(figures, {}, ".");
    EXPECT_EQ(page.cores.text, c.cores);
    EXPECT_EQ(page.l1Size.text, c.l1Size);
    EXPECT_EQ(page.l2Size.text, c.l2Size);
    // A size with a count before it is several caches: a text, not one number of Kbyte.
    const bool one = std::string_view(c.l1Size).find('x') == std::string_view::npos;
    EXPECT_EQ(page.l1Size.number, one ? std::optional<std::string>("64") : std::nullopt);
    EXPECT_EQ(page.l2Size.number, one ? std::optional<std::string>("2048") : std::nullopt);
}

// The count is the low eight bits of the number of logical processors (256 reads 0, 257 reads 1).
INSTANTIATE_TEST_SUITE_P(
    Counts, CoreCountText,
    ::testing::Values(CoreCountCase{{1, 1, 1}, "One Core", "64 Kbyte", "2048 Kbyte"},
                      CoreCountCase{{2, 2, 2}, "Dual Core", "2x64 Kbyte", "2x2048 Kbyte"},
                      CoreCountCase{{3, 3, 3}, "N/A", "64 Kbyte", "2048 Kbyte"},
                      CoreCountCase{{4, 4, 4}, "Quadro Core", "4x64 Kbyte", "4x2048 Kbyte"},
                      CoreCountCase{{8, 8, 8}, "N/A", "64 Kbyte", "2048 Kbyte"},
                      CoreCountCase{{0, 0, 0}, "N/A", "64 Kbyte", "2048 Kbyte"},
                      // A processor brought online between the questions: both prefixes, as the
                      // captions were prefixed twice.
                      CoreCountCase{{1, 2, 4}, "Quadro Core", "4x2x64 Kbyte", "4x2x2048 Kbyte"}));

unsigned fakeCount = 0;
unsigned FakeProcessorCount() {
    return fakeCount;
}

TEST(ProcessorCount, IsTheLowByteOfTheSystemsCount) {
    platform::SetProcessorCountSource(&FakeProcessorCount);
    for (const auto& [system, counted] :
         {std::pair{1u, 1u}, {2u, 2u}, {8u, 8u}, {256u, 0u}, {257u, 1u}}) {
        fakeCount = system;
        EXPECT_EQ(GetProcessorCount(), counted) << system;
    }
    platform::SetProcessorCountSource(nullptr);
}

TEST(StartupFeatures, ListWhatRunsHereAndLeaveX87Intact) {
    std::string expected = "x86";
    if (HasCpuFlag("mmx")) expected += ", MMX";
    if (HasCpuFlag("3dnow")) expected += ", 3DNow";
    if (HasCpuFlag("sse")) expected += ", SSE";
    if (HasCpuFlag("sse2")) expected += ", SSE2";
    if (HasCpuFlag("pni")) expected += ", SSE3";
    StartupFigures figures;
    figures.taken = true;
    figures.features = ProbeFeatures();
    EXPECT_EQ(CpuInfoPageOf(figures, {}, ".").features.text, expected);
    EXPECT_EQ(X87ControlWordNow(), 0x037F);
    EXPECT_TRUE(ExtendedPrecisionIsExact());
}

}  // namespace
