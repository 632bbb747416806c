// The main window binds the controls its handlers use once, when it is built: a name that the
// layout lacks stops the build there, and the panels the workload records name sit where the
// run's groups expect them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/window/form1.h"
#include "app/window/layout_frame.h"
#include "support/window_fixture.h"
#include "toolkit/form.h"

namespace {

TEST(FormBinding, AControlMissingFromTheLayoutStopsTheBuildAndIsNamed) {
    TForm bare("Bare");
    BuildControls(bare, FrameLayout());  // the frame and its pages, none of their contents
    EXPECT_NO_THROW(BindFrame(bare));
    try {
        BindCpuInfo(bare);
        ADD_FAILURE() << "bound a page that has no controls";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Panel4"), std::string::npos) << error.what();
    }
    EXPECT_THROW(BindBenchmark(bare), std::logic_error);
    EXPECT_THROW(BindDiagnostic(bare), std::logic_error);
}

// ALU results in the ALU group, FPU results in the FPU group, each group top to bottom in run
// order; the multi-thread slots likewise in their group.
void ExpectTopToBottomIn(const TGroupBox* group, const auto& panels, std::size_t first,
                         std::size_t count) {
    int lastTop = -1;
    for (std::size_t i = first; i < first + count; ++i) {
        const TPanel* panel = panels[i];
        EXPECT_EQ(panel->parentWidget(), group) << panel->objectName().toStdString();
        EXPECT_GT(panel->y(), lastTop) << panel->objectName().toStdString();
        lastTop = panel->y();
    }
}

TEST_F(WindowFixture, TheRecordsPanelsStandInTheirGroupsInRunOrder) {
    const BenchmarkControls& b = Form1->benchmark;
    ExpectTopToBottomIn(b.alu, b.results, 0, AluCount);
    ExpectTopToBottomIn(b.fpu, b.results, AluCount, FpuCount);
    ExpectTopToBottomIn(b.multiThread, b.threaded, 0, MtCount);
}

}  // namespace
