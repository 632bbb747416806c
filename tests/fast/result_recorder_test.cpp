// Finished runs of the window go into the result history with their figures and times; a store
// that fails is reported once and the run stays on the screen; the "Total Score" row's tooltip
// tells the median of the earlier runs on this machine.
#include "app/results/result_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "history/result_store.h"
#include "support/history_records.h"
#include "support/substitute_run_fixture.h"

namespace {

namespace s = bench_substitutes;

// Plays whole runs of the window with substituted workload times and checks what the recorder
// stores, reports and shows for them. Start builds the recorder on Form1 with a store in a
// temporary folder and two callbacks that collect warnings and ended runs in the fixture; RunToEnd
// then plays one run. The tests compare those lists, the window's labels and the store read back
// from disk. Start has to come before RunToEnd, or there is no recorder to notice the run.
class Recorder : public SubstituteRunFixture {
  protected:
    void TearDown() override {
        // The recorder was built on *Form1 and its callbacks capture this fixture, so it goes
        // before the base class tears down. Left to the destructor, it would outlive warnings and
        // ended, which are declared after it.
        recorder.reset();
        SubstituteRunFixture::TearDown();
    }

    void Start(bool save = true) {
        recorder.emplace(
            *Form1, RecorderSettings{temp.Store(), "window", save, [this](const std::string& text) {
                                         warnings.push_back(text);
                                     }});
        recorder->onRun = [this](const std::optional<history::RunRecord>& run) {
            ended.push_back(run);
        };
        recorder->ShowEarlierRuns();
    }

    static std::string Tooltip() { return Form1->Label("Label59")->toolTip().toStdString(); }
    static std::string Caption(const char* name) {
        return Form1->Label(name)->Caption().toStdString();
    }

    TempFolder temp;
    std::optional<ResultRecorder> recorder;
    std::vector<std::string> warnings;
    std::vector<std::optional<history::RunRecord>> ended;
};

TEST_F(Recorder, StoresAFinishedRunWithItsFiguresAndTimes) {
    s::elapsed[0] = 3000;  // "Fibonachi digits": 17,000,000 div 3,000
    Start();
    EXPECT_EQ(Tooltip(), "No earlier runs on this machine");
    RunToEnd();

    const auto loaded = history::LoadRuns(temp.Store());
    ASSERT_EQ(loaded.runs.size(), 1u) << loaded.warning;
    const history::RunRecord& run = loaded.runs[0];
    EXPECT_EQ(run.source, "window");
    EXPECT_EQ(run.totalScore, std::stoi(Caption("Label59")));
    EXPECT_EQ(run.aluScore, std::stoi(Caption("Label56")));
    EXPECT_EQ(run.mtScore, std::stoi(Caption("Label58")));
    EXPECT_EQ(run.mtInstances, 2);
    EXPECT_FALSE(run.machine.kernelRelease.empty());
    EXPECT_GT(run.machine.logicalProcessors, 0);
    ASSERT_EQ(run.workloads.size(), 24u);
    EXPECT_EQ(run.workloads[0].group, "ALU Speed");
    EXPECT_EQ(run.workloads[0].name, "Fibonachi digits");
    EXPECT_EQ(run.workloads[0].ms, 3000);
    // The division drops the fraction: 17,000,000 / 3,000 is 5,666.67 and is stored as 5666.
    EXPECT_EQ(run.workloads[0].figure, 5666);
    EXPECT_EQ(run.workloads[16].group, "MultyThread Speed");
    EXPECT_EQ(run.workloads[16].ms, 1000);       // each instance's own time
    EXPECT_EQ(run.workloads[16].figure, 34000);  // two instances of 17,000,000 div 1,000
    EXPECT_TRUE(warnings.empty());
    // The run just shown is not one of the earlier runs.
    EXPECT_EQ(Tooltip(), "No earlier runs on this machine");

    RunToEnd();
    // The second run is in the store by now, yet the median covers only the first, so it equals
    // that run's total score.
    EXPECT_EQ(Tooltip(),
              "Median of 1 earlier run on this machine: " + std::to_string(run.totalScore));
    EXPECT_EQ(Form1->Label("Label55")->toolTip().toStdString(), Tooltip());
    EXPECT_EQ(history::LoadRuns(temp.Store()).runs.size(), 2u);
}

TEST_F(Recorder, RunStoppedByAZeroTimeIsNotStored) {
    Start();
    s::elapsed[2] = 0;
    RunToEnd();
    ASSERT_EQ(ended.size(), 1u);
    // A run that stops early still reaches onRun, as an empty optional, so a listener learns that
    // it ended.
    EXPECT_FALSE(ended[0].has_value());
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(temp.Store()));
}

TEST_F(Recorder, NoSaveKeepsTheHistoryAsItIs) {
    Start(false);
    RunToEnd();
    ASSERT_EQ(ended.size(), 1u);
    // The record is still built and handed on in full; the save flag only decides whether it is
    // written.
    ASSERT_TRUE(ended[0].has_value());
    EXPECT_EQ(ended[0]->totalScore, std::stoi(Caption("Label59")));
    EXPECT_FALSE(std::filesystem::exists(temp.Store()));
}

TEST_F(Recorder, CorruptStoreIsReportedOnceAndTheRunStillShown) {
    std::filesystem::create_directories(temp.Store().parent_path());
    // The temporary stream closes at the end of this statement, so all 4096 bytes are in the file
    // before Start.
    std::ofstream(temp.Store()) << std::string(4096, 'x');
    Start();
    RunToEnd();
    RunToEnd();
    // Two runs ended with the unreadable store in place, but the warning must not be repeated for
    // the second.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(temp.Store().string()), std::string::npos) << warnings[0];
    EXPECT_TRUE(Caption("Label25").starts_with("Yor system score: ")) << Caption("Label25");
    EXPECT_EQ(ended.size(), 2u);
    std::ifstream in(temp.Store());
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == std::string(4096, 'x'))
        << "changed";
    EXPECT_EQ(Tooltip(), "Earlier runs unknown: the result history cannot be read");
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
