// The "RUN" driver with substituted workloads: figures, resets, the error stop, the one-action rule
// and the order of the multi-thread phase's captions.
#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program/program_end.h"
#include "bench/benchmark_state.h"
#include "bench/final_scoring.h"
#include "bench/mt_instances.h"
#include "bench/workload_records.h"
#include "support/benchmark_substitutes.h"
#include "support/window_fixture.h"

namespace s = bench_substitutes;

namespace {

const QString kWaitText = "Wait some minuts, don't move mouse or do something more...";

QString PanelText(int n) {
    return Form1->Panel("Panel" + std::to_string(n))->Caption();
}
QString LabelText(int n) {
    return Form1->Label("Label" + std::to_string(n))->Caption();
}
QString GroupText(int n) {
    return Form1->GroupBox("GroupBox" + std::to_string(n))->Caption();
}

std::vector<int> ResultPanels() {
    std::vector<int> panels;
    for (int n = 25; n <= 49; ++n)
        if (n != 41) panels.push_back(n);
    return panels;
}

}  // namespace

using BenchmarkRunTest = BenchmarkFixture;

TEST_F(BenchmarkRunTest, ResultsAreNumeratorDivElapsedAndScoresTheTruncatedMean) {
    s::elapsed[0] = 3000;       // 17,000,000 div 3,000
    s::elapsed[1] = -3000;      // truncates toward zero, not down
    s::elapsed[2] = 1'700'000;  // 10; with five results of 1 the ALU results sum to 15
    for (std::size_t i = 8; i < 16; ++i) s::elapsed[i] = 1000;

    RunToEnd();

    EXPECT_TRUE(Errors().empty());
    const QStringList alu = {"5666", "-5666", "10", "1", "1", "1", "1", "1"};
    const QStringList fpu = {"19000", "16000", "15000", "15000",
                             "15000", "16000", "20000", "18000"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(PanelText(25 + i), alu[i]) << "Panel" << 25 + i;
        EXPECT_EQ(PanelText(33 + i), fpu[i]) << "Panel" << 33 + i;
    }
    EXPECT_EQ(s::RunState().AluResults[0], 5666);
    EXPECT_EQ(s::RunState().FpuResults[7], 18000);
    EXPECT_EQ(s::RunState().AluScore, 1);
    EXPECT_EQ(s::RunState().FpuScore, 16750);
    EXPECT_EQ(GroupText(1), "ALU Speed: 1 Mark");
    EXPECT_EQ(GroupText(2), "FPU Speed: 16750 Mark");
    for (int calls : s::calls) EXPECT_EQ(calls, 1);
}

// With every kernel taking 1000 ms, each test's total is the count of its instances times its
// numerator div 1000.
static void ExpectTotalsOf(int instances) {
    for (int slot = 1; slot <= 8; ++slot) {
        const int total = instances * (ThreadedRecord(slot).twin->numerator / 1000);
        EXPECT_EQ(s::RunState().MtTotals[static_cast<std::size_t>(slot - 1)], total)
            << "slot " << slot;
        EXPECT_EQ(PanelText(41 + slot), QString::number(total)) << "slot " << slot;
    }
}

// Two instances per test, or four with exactly four processors; every instance adds to its
// test's total and the panel ends on the sum; the last "Prime" instance scores.
class BenchmarkRunTotalsTest : public BenchmarkRunTest,
                               public ::testing::WithParamInterface<unsigned> {};

TEST_P(BenchmarkRunTotalsTest, MultiThreadPanelsEndOnTheSumOfAllInstances) {
    s::processors = GetParam();
    // Only the low 8 bits of the count are compared with 4.
    const int instances = (GetParam() & 0xFF) == 4 ? 4 : 2;
    for (auto& ms : s::kernelMs) ms = 1000;

    RunToEnd();

    ExpectTotalsOf(instances);
    EXPECT_EQ(s::RunState().mtInstances, unsigned(instances));
    EXPECT_EQ(LabelText(54), instances == 4 ? "MT Score 4T:" : "MT Score 2T:");
    // Whichever "Prime" instance scored last, its captions agree with each other.
    EXPECT_EQ(GroupText(3), "MultyThread Speed: " + LabelText(58));
    EXPECT_EQ(LabelText(56), "1");
    EXPECT_EQ(LabelText(57), "1");
    const int total = TotalScoreFor(1, 1, LabelText(58).toInt());
    EXPECT_EQ(LabelText(59), QString::number(total));
    EXPECT_EQ(LabelText(25), "Yor system score: " + QString::number(total) + " Mark");
}

INSTANTIATE_TEST_SUITE_P(Processors, BenchmarkRunTotalsTest,
                         ::testing::Values(1u, 2u, 4u, 8u, 260u));

// --bench --threads N: N instances of every test in place of the window's rule.
class BenchmarkRunRequestedInstancesTest : public BenchmarkRunTest,
                                           public ::testing::WithParamInterface<unsigned> {};

TEST_P(BenchmarkRunRequestedInstancesTest, EveryTestRunsThatMany) {
    const unsigned instances = GetParam();
    s::processors = 4;  // the window's rule would start four
    RequestMtInstances(s::RunState(), instances);
    for (auto& ms : s::kernelMs) ms = 1000;

    RunToEnd();

    ExpectTotalsOf(int(instances));
    EXPECT_EQ(s::RunState().mtInstances, instances);
    EXPECT_EQ(LabelText(54), "MT Score " + QString::number(instances) + "T:");
    EXPECT_EQ(LabelText(59).toInt(), TotalScoreFor(1, 1, LabelText(58).toInt()));
}

INSTANTIATE_TEST_SUITE_P(Instances, BenchmarkRunRequestedInstancesTest,
                         ::testing::Values(1u, 3u, 6u));

TEST_F(BenchmarkRunTest, ASecondRunResetsResultsButKeepsTheGroupCaptions) {
    for (auto& ms : s::kernelMs) ms = 1000;
    RunToEnd();
    const QString alu = GroupText(1), fpu = GroupText(2), mt = GroupText(3),
                  threads = LabelText(54);
    ASSERT_TRUE(mt.startsWith("MultyThread Speed: "));
    ASSERT_TRUE(LabelText(25).startsWith("Yor system score: "));

    bool looked = false;
    s::during[0] = [&] {
        looked = true;
        for (int n : ResultPanels()) EXPECT_EQ(PanelText(n), "0") << "Panel" << n;
        for (int n = 56; n <= 59; ++n) EXPECT_EQ(LabelText(n), "0") << "Label" << n;
        EXPECT_EQ(LabelText(25), kWaitText);
        EXPECT_EQ(GroupText(1), alu);
        EXPECT_EQ(GroupText(2), fpu);
        EXPECT_EQ(GroupText(3), mt);
        EXPECT_EQ(LabelText(54), threads);
    };
    RunToEnd();
    EXPECT_TRUE(looked);
}

TEST_F(BenchmarkRunTest, ZeroMillisecondsStopsTheRunWithTheErrorBox) {
    const QString aluBefore = GroupText(1);
    s::elapsed[2] = 0;

    BenchmarkSubstitutes::ClickRun();

    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].first, "Kestrovia M. C.");
    EXPECT_EQ(Errors()[0].second, "Division by zero.");
    EXPECT_EQ(PanelText(25), "1");
    EXPECT_EQ(PanelText(26), "1");
    EXPECT_EQ(PanelText(27), "0");
    EXPECT_EQ(s::calls[3], 0);
    EXPECT_EQ(GroupText(1), aluBefore);
    EXPECT_EQ(LabelText(25), kWaitText);
    // The multi-thread phase never began.
    EXPECT_EQ(PanelText(42), "0");
    EXPECT_EQ(TThread::RunningCount(), 0);

    // The run is over: the next click starts a new one.
    EXPECT_EQ(CurrentActivity(), Activity::None);
    s::elapsed[2] = 17'000'000;
    RunToEnd();
    EXPECT_EQ(s::calls[0], 2);
    EXPECT_EQ(PanelText(27), "1");
}

TEST_F(BenchmarkRunTest, RunStartsNothingWhileARunIsInProgress) {
    // Clicked inside the run's own message processing.
    s::during[0] = [] { BenchmarkSubstitutes::ClickRun(); };
    s::held[7] = true;  // the "Prime" instances keep working after the handler returns
    BenchmarkSubstitutes::ClickRun();
    EXPECT_EQ(s::calls[0], 1);

    // The handler has returned; its last instances still run.
    EXPECT_EQ(CurrentActivity(), Activity::Benchmark);
    BenchmarkSubstitutes::ClickRun();
    EXPECT_EQ(s::calls[0], 1);

    s::held[7] = false;
    BenchmarkSubstitutes::WaitForRunEnd();
    s::during[0] = nullptr;
    RunToEnd();
    EXPECT_EQ(s::calls[0], 2);
}

TEST_F(BenchmarkRunTest, RunStartsNothingDuringADiagnosticRun) {
    const QString status = LabelText(25);
    {
        const ActivityScope diagnostic(Activity::Diagnostic);
        BenchmarkSubstitutes::ClickRun();
    }
    EXPECT_EQ(s::calls[0], 0);
    EXPECT_EQ(LabelText(25), status);
}

namespace {
void ClickCloseOnTheWindowThread() {
    TThread::Queue([] { Form1->Button("Button2")->Click(); });
}
void NeverEnds() {
    while (true) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
}  // namespace

TEST_F(BenchmarkRunTest, CloseDuringTheMultiThreadPhaseEndsTheProgramWhenTheHandlerReturns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Form1->OnShow = nullptr;  // no start-up measurements
            Form1->OnActivate = nullptr;
            MtTests[0].kernel = ClickCloseOnTheWindowThread;  // "CLOSE" during the first test
            MtTests[7].kernel = NeverEnds;
            QTimer::singleShot(0, Form1, [] { BenchmarkSubstitutes::ClickRun(); });
            const int code = Application->Run(*Form1);
            // The handler went on to its last step before the loop ended.
            std::fprintf(stderr, "Panel49 %s\n", qPrintable(PanelText(49)));
            LeaveAtOnceIfWorkersRun(code);
            std::exit(1);  // not reached while the "Prime" instances run
        },
        ::testing::ExitedWithCode(0), "Panel49 2");
}

// Looks at the multi-thread panels and Label54 each time the run processes messages, and keeps
// every distinct state in order.
class CaptionRecorder {
  public:
    CaptionRecorder() {
        for (int n = 42; n <= 49; ++n) names_.push_back("Panel" + std::to_string(n));
        Look();
        Again();
    }

    std::vector<QStringList> states;

  private:
    void Look() {
        QStringList state;
        for (const auto& name : names_) state << Form1->Panel(name)->Caption();
        state << Form1->Label("Label54")->Caption();
        if (states.empty() || states.back() != state) states.push_back(state);
    }
    // Posted anew each time: it runs once in every round of message processing.
    void Again() {
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                Look();
                Again();
            },
            Qt::QueuedConnection);
    }

    std::vector<std::string> names_;
    QObject context_;
};

class BenchmarkRunCaptionsTest : public BenchmarkRunTest,
                                 public ::testing::WithParamInterface<unsigned> {};

TEST_P(BenchmarkRunCaptionsTest, CountCaptionsComeInOrder) {
    const bool fourProcessors = GetParam() == 4;
    s::processors = GetParam();
    // Instances of 0 ms publish nothing, so the panels show only the driver's count captions.
    std::vector<QStringList> expected;
    QStringList state(8, "0");
    state << LabelText(54);
    expected.push_back(state);
    state[0] = "";
    expected.push_back(state);
    for (int slot = 0; slot < 8; ++slot) {
        QStringList counts =
            fourProcessors ? QStringList{"1", "2", "3", "4"} : QStringList{"1", "2"};
        if (slot == 7 && fourProcessors) counts = {"1", "2", "1", "2"};
        for (const QString& count : counts) {
            state[slot] = count;
            if (slot == 0 && count == "2") state[8] = "MT Score 2T:";
            if (slot == 0 && count == "4") state[8] = "MT Score 4T:";
            expected.push_back(state);
        }
    }

    std::vector<QStringList> recorded;
    {
        CaptionRecorder recorder;
        RunToEnd();
        recorded = recorder.states;
    }
    EXPECT_EQ(recorded, expected);
}

INSTANTIATE_TEST_SUITE_P(Processors, BenchmarkRunCaptionsTest, ::testing::Values(2u, 4u));
