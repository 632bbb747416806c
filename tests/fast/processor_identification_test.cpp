#include <gtest/gtest.h>

#include <ostream>

#include "app/window/handlers/processor_identification.h"
#include "platform/processors.h"
#include "support/cpu_flags.h"
#include "support/window_fixture.h"
#include "support/x87_state.h"

namespace {

unsigned fakeCount = 0;
unsigned FakeProcessorCount() { return fakeCount; }

struct CoreCountCase {
    unsigned processors;
    const char* panel9;
    const char* panel11;
    const char* panel8;
};

std::ostream& operator<<(std::ostream& out, const CoreCountCase& c) {
    return out << c.processors << " processors";
}

class ShowCoreCountTest : public WindowFixture, public ::testing::WithParamInterface<CoreCountCase> {
protected:
    void TearDown() override {
        platform::SetProcessorCountSource(nullptr);
        WindowFixture::TearDown();
    }
};

TEST_P(ShowCoreCountTest, NamesTheCoresAndPrefixesTheCacheSizes) {
    const CoreCountCase& c = GetParam();
    fakeCount = c.processors;
    platform::SetProcessorCountSource(&FakeProcessorCount);
    Form1->Panel("Panel11")->SetCaption("64 Kbyte");
    Form1->Panel("Panel8")->SetCaption("2048 Kbyte");

    ShowCoreCount(*Form1);

    EXPECT_EQ(Form1->Panel("Panel9")->Caption(), c.panel9);
    EXPECT_EQ(Form1->Panel("Panel11")->Caption(), c.panel11);
    EXPECT_EQ(Form1->Panel("Panel8")->Caption(), c.panel8);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ShowCoreCountTest,
    ::testing::Values(CoreCountCase{1, "One Core", "64 Kbyte", "2048 Kbyte"},
                      CoreCountCase{2, "Dual Core", "2x64 Kbyte", "2x2048 Kbyte"},
                      CoreCountCase{3, "N/A", "64 Kbyte", "2048 Kbyte"},
                      CoreCountCase{4, "Quadro Core", "4x64 Kbyte", "4x2048 Kbyte"},
                      CoreCountCase{8, "N/A", "64 Kbyte", "2048 Kbyte"},
                      CoreCountCase{256, "N/A", "64 Kbyte", "2048 Kbyte"},  // low byte 0
                      CoreCountCase{257, "One Core", "64 Kbyte", "2048 Kbyte"}));

TEST_F(WindowFixture, ProbeInstructionSetsListsWhatRunsHereAndLeavesX87Intact) {
    ProbeInstructionSets(*Form1);

    QString expected = "x86";
    if (HasCpuFlag("mmx")) expected += ", MMX";
    if (HasCpuFlag("3dnow")) expected += ", 3DNow";
    if (HasCpuFlag("sse")) expected += ", SSE";
    if (HasCpuFlag("sse2")) expected += ", SSE2";
    if (HasCpuFlag("pni")) expected += ", SSE3";
    EXPECT_EQ(Form1->Panel("Panel7")->Caption(), expected);
    EXPECT_EQ(X87ControlWordNow(), 0x037F);
    EXPECT_TRUE(ExtendedPrecisionIsExact());
}

}  // namespace
