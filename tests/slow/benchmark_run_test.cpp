// Whole benchmark runs with the real workloads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/window/activity.h"
#include "app/window/handlers/mt_workers.h"
#include "bench/benchmark_state.h"
#include "bench/final_scoring.h"
#include "bench/matrices.h"
#include "support/window_fixture.h"
#include "toolkit/thread.h"

namespace {

// The number is joined to the word, so 25 reads the caption of "Label25".
QString LabelText(int n) {
    return Form1->Label("Label" + std::to_string(n))->Caption();
}

// Processes messages until the run has shown its score and its last instance has ended.
bool WaitForTheScore(std::chrono::minutes limit) {
    // A steady clock keeps the limit right even if the system time is changed during a run of many
    // minutes.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // All three must hold at once: the score is on show, no thread is running and the activity is
    // over. The score text alone could appear while an instance is still ending.
    while (!(LabelText(25).startsWith("Yor system score: ") && TThread::RunningCount() == 0 &&
             CurrentActivity() == Activity::None)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The test's own thread handles the messages here, as nothing else does while it waits;
        // the 20 ms sleep leaves the processor to the workload being measured.
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One more pass handles what was queued between the last pass and the moment the condition
    // came true.
    Application->ProcessMessages();
    return true;
}

}  // namespace

using BenchmarkRunSlowTest = WindowFixture;

TEST_F(BenchmarkRunSlowTest, AWholeRunFillsEveryPanelAndScores) {
    const auto started = std::chrono::steady_clock::now();
    Form1->Button("Button1")->Click();
    // Without a score the checks below would read half-filled panels, so a timeout ends the test
    // here.
    ASSERT_TRUE(WaitForTheScore(std::chrono::minutes(60)));
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count();

    EXPECT_TRUE(Errors().empty());
    // Of the 25 panels from 25 to 49, number 41 is left out. toInt gives 0 for text that is not a
    // number, so an empty panel fails as well as a zero figure.
    for (int n = 25; n <= 49; ++n) {
        if (n == 41) continue;
        const QString figure = Form1->Panel("Panel" + std::to_string(n))->Caption();
        EXPECT_GT(figure.toInt(), 0) << "Panel" << n << " shows \"" << figure.toStdString() << '"';
    }
    const int alu = LabelText(56).toInt(), fpu = LabelText(57).toInt(), mt = LabelText(58).toInt();
    EXPECT_EQ(alu, Form1->benchmarkState->AluScore);
    EXPECT_EQ(fpu, Form1->benchmarkState->FpuScore);
    EXPECT_EQ(Form1->GroupBox("GroupBox1")->Caption(),
              "ALU Speed: " + QString::number(alu) + " Mark");
    EXPECT_EQ(Form1->GroupBox("GroupBox2")->Caption(),
              "FPU Speed: " + QString::number(fpu) + " Mark");
    EXPECT_EQ(Form1->GroupBox("GroupBox3")->Caption(), "MultyThread Speed: " + QString::number(mt));
    // The total is worked out again from the three scores as displayed, so the labels must agree
    // with each other.
    const int total = TotalScoreFor(alu, fpu, mt);
    EXPECT_EQ(LabelText(59), QString::number(total));
    EXPECT_EQ(LabelText(25), "Yor system score: " + QString::number(total) + " Mark");

    std::printf("whole run: %lld s; ALU %d, FPU %d, MT %d (%s), total %d\n",
                static_cast<long long>(seconds), alu, fpu, mt, LabelText(54).toStdString().c_str(),
                total);
    for (int n = 25; n <= 49; ++n) {
        if (n == 41) continue;
        std::printf("  Panel%d %s\n", n,
                    Form1->Panel("Panel" + std::to_string(n))->Caption().toStdString().c_str());
    }
}

TEST(MatrixAdditionWorkers, FourInstancesLeaveTheMatricesZero) {
    const auto state = std::make_shared<BenchmarkState>();
    std::vector<std::shared_ptr<TThread>> instances;
    // All four are started before the first is waited for, so that their work on the shared
    // matrices can overlap.
    for (int i = 0; i < 4; ++i) instances.push_back(TThread::Start<four>(state));
    for (auto& instance : instances) instance->WaitFor();
    Application->ProcessMessages();

    for (int row = 0; row < MatrixSize; ++row) {
        for (int column = 0; column < MatrixSize; ++column) {
            // ASSERT stops at the first element that is not zero, instead of reporting up to
            // MatrixSize squared failures.
            ASSERT_EQ(MatrixA[row][column], 0) << row << ", " << column;
            ASSERT_EQ(MatrixB[row][column], 0) << row << ", " << column;
        }
    }
}
