// The worker classes with small kernels and a clock per thread: which slot, panel and numerator
// each class uses, how instances add up, the 0 ms case, and the control word they compute with.
#include "app/window/handlers/mt_workers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window/result_controls.h"
#include "bench/benchmark_state.h"
#include "bench/workload_records.h"
#include "platform/x87.h"
#include "support/benchmark_substitutes.h"
#include "support/window_fixture.h"

namespace s = bench_substitutes;

namespace {

// Reads the caption a panel has now. A worker's new caption shows up here only after the main
// thread has processed its messages.
QString Caption(const std::string& panel) {
    return Form1->Panel(panel)->Caption();
}

// Gives each worker class a starter with one plain signature, so that eight different types can be
// held as function pointers in ClassCase and passed to RunOnce.
template <class Worker>
std::shared_ptr<TThread> StartClass() {
    return TThread::Start<Worker>(Form1->benchmarkState);
}

// Waits for the thread first and processes messages second. In that order everything the worker
// posted before it ended is delivered by the time the caller checks a caption.
void RunOnce(std::shared_ptr<TThread> (*start)()) {
    start()->WaitFor();
    Application->ProcessMessages();
}

// Takes the slot as 1 to 8 and reads index slot - 1. The lock is needed because workers add to the
// same array from their own threads; a caller that already holds MtResultsLock must not call this,
// since std::mutex is not recursive.
std::int32_t Total(int slot) {
    const BenchmarkState& state = s::RunState();
    const std::lock_guard<std::mutex> lock(state.MtResultsLock);
    return state.MtTotals[static_cast<std::size_t>(slot - 1)];
}

}  // namespace

using MtWorkersTest = BenchmarkFixture;

// One worker class with the only slot it may change and the figure expected there. The figure is
// an integer division that drops the remainder: 17,000,000 div 30,000 is 566.
struct ClassCase {
    const char* name;
    std::shared_ptr<TThread> (*start)();
    int slot;
    std::int32_t result;  // of one instance measuring 30,000 ms
};

class MtWorkerClassTest : public MtWorkersTest, public ::testing::WithParamInterface<ClassCase> {};

// fives and sixs have each other's single-thread numerators: 15,000,000 and 19,000,000.
TEST_P(MtWorkerClassTest, PublishesNumeratorDivElapsedIntoItsSlotAndPanel) {
    const ClassCase& c = GetParam();
    // Every kernel gets the same time, so a differing figure can come only from the class's
    // numerator.
    for (auto& ms : s::kernelMs) ms = 30'000;

    RunOnce(c.start);

    // All eight slots are checked, not just the class's own. Several classes share the figure 500,
    // so a result put into the wrong slot would show only as a wrong zero or a stray 500.
    for (int slot = 1; slot <= 8; ++slot) {
        const std::int32_t expected = slot == c.slot ? c.result : 0;
        EXPECT_EQ(Total(slot), expected) << "slot " << slot;
        EXPECT_EQ(Caption(std::string(ThreadedControls[std::size_t(slot - 1)].value)),
                  QString::number(expected))
            << "slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, MtWorkerClassTest,
                         ::testing::Values(ClassCase{"first", StartClass<first>, 1, 566},
                                           ClassCase{"doublle", StartClass<doublle>, 2, 566},
                                           ClassCase{"trinity", StartClass<trinity>, 3, 500},
                                           ClassCase{"four", StartClass<four>, 4, 500},
                                           ClassCase{"fives", StartClass<fives>, 5, 500},
                                           ClassCase{"sixs", StartClass<sixs>, 6, 633},
                                           ClassCase{"sevens", StartClass<sevens>, 7, 500},
                                           ClassCase{"aghts", StartClass<aghts>, 8, 666}),
                         [](const auto& row) { return std::string(row.param.name); });

// Nothing resets the totals between the two runs, so the second instance adds its 17,000,000 div
// 10,000 = 1,700 to the first one's.
TEST_F(MtWorkersTest, ThePanelShowsTheRunningTotalOfItsInstances) {
    s::kernelMs[0] = 10'000;  // 1,700 each
    RunOnce(StartClass<first>);
    EXPECT_EQ(Caption("Panel42"), "1700");
    RunOnce(StartClass<first>);
    EXPECT_EQ(Caption("Panel42"), "3400");
    EXPECT_EQ(Total(1), 3400);
}

TEST_F(MtWorkersTest, SimultaneousInstancesLoseNoAddition) {
    s::kernelMs[0] = 10'000;
    // Has to be set before the first start, or an early instance could publish before the others
    // exist. It also has to be cleared before WaitFor, which would otherwise wait for kernels that
    // are still held.
    s::held[0] = true;
    std::vector<std::shared_ptr<TThread>> instances;
    for (int i = 0; i < 4; ++i) instances.push_back(StartClass<first>());
    s::held[0] = false;  // all four publish at about the same time
    for (auto& instance : instances) instance->WaitFor();
    Application->ProcessMessages();

    EXPECT_EQ(Total(1), 6800);
    // Captions leave in the order of the totals, so the last one is the sum of all four.
    EXPECT_EQ(Caption("Panel42"), "6800");
}

TEST_F(MtWorkersTest, AnInstanceMeasuringZeroMillisecondsPublishesNothing) {
    {
        // The inner block releases the lock before the workers run and before Total takes the same
        // mutex on this thread.
        BenchmarkState& state = s::RunState();
        const std::lock_guard<std::mutex> lock(state.MtResultsLock);
        // Totals are seeded without touching the captions. An instance that wrongly republished an
        // unchanged total would therefore turn Panel42 from "0" into "17". No kernelMs is set, so
        // the 0 ms is the fixture's starting value.
        state.MtTotals = {17, 0, 0, 0, 0, 0, 0, 100};
        state.MtScore = -1;
    }
    const QString status = Form1->Label("Label25")->Caption();

    RunOnce(StartClass<first>);
    RunOnce(StartClass<aghts>);

    EXPECT_EQ(Total(1), 17);
    EXPECT_EQ(Total(8), 100);
    EXPECT_EQ(Caption("Panel42"), "0");
    EXPECT_EQ(Caption("Panel49"), "0");
    // Nor does "Prime" score.
    EXPECT_EQ(s::RunState().MtScore, -1);
    EXPECT_EQ(Form1->Label("Label25")->Caption(), status);
}

TEST_F(MtWorkersTest, PrimeScoresWithTheTotalsItsOwnResultCompletes) {
    {
        BenchmarkState& state = s::RunState();
        const std::lock_guard<std::mutex> lock(state.MtResultsLock);
        state.AluScore = 100;
        state.FpuScore = 300;
        // With every total cleared, the score of 50 can come only from the 400 this instance adds,
        // so it must be worked out after that addition.
        state.MtTotals.fill(0);
    }
    s::kernelMs[7] = 50'000;  // 20,000,000 div 50,000 = 400: MtScore 50

    RunOnce(StartClass<aghts>);

    EXPECT_EQ(Caption("Panel49"), "400");
    EXPECT_EQ(s::RunState().MtScore, 50);
    EXPECT_EQ(s::RunState().TotalScore, 84);
    EXPECT_EQ(Form1->GroupBox("GroupBox3")->Caption(), "MultyThread Speed: 50");
    EXPECT_EQ(Form1->Label("Label58")->Caption(), "50");
    EXPECT_EQ(Form1->Label("Label25")->Caption(), "Yor system score: 84 Mark");
}

TEST_F(MtWorkersTest, InstancesComputeWithTheDefaultControlWordWhateverTheirCreatorHas) {
    const std::uint16_t own = platform::FpuControlWord();
    // A new thread inherits its creator's floating-point environment, so the worker starts with
    // this word and must set the default itself. Restoring the creator's word right after the
    // start does not reach the thread already created.
    platform::SetFpuControlWord(0x027F);  // 53-bit significand, as some libraries leave it
    auto instance = StartClass<sevens>();
    platform::SetFpuControlWord(own);
    instance->WaitFor();
    EXPECT_EQ(s::controlWordSeen[6].load(), platform::DefaultFpuControlWord);
}
