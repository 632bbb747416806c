// The system score's three roundings, and the captions the final scoring hands over.
#include "bench/final_scoring.h"

#include <gtest/gtest.h>

#include <mutex>

#include "app/window/handlers/mt_workers.h"
#include "bench/benchmark_state.h"
#include "support/window_fixture.h"

namespace {

struct ScoreCase {
    std::int32_t alu, fpu, mt, total;
};

// Rows 1 and 2 would give 85 and 1412 with one rounding of the whole formula; row 5 would give
// 299 in double precision, where 190 x 0.65 is 123.5 instead of just below it.
const ScoreCase kScoreCases[] = {
    {100, 300, 50, 84},       {1234, 5678, 910, 1413}, {10, 0, 10, 9},
    {1000, 2000, 3000, 2388}, {500, 500, 190, 298},    {0, 0, 0, 0},
};

}  // namespace

class TotalScoreTest : public WindowFixture, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(TotalScoreTest, RoundsThreeTimesToNearestWithTiesToEven) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(TotalScoreFor(c.alu, c.fpu, c.mt), c.total);
}

TEST_P(TotalScoreTest, FinalScoringShowsTheScoresInEveryCaption) {
    const ScoreCase& c = GetParam();
    BenchmarkState& state = *Form1->benchmarkState;
    {
        const std::lock_guard<std::mutex> held(state.MtResultsLock);
        state.AluScore = c.alu;
        state.FpuScore = c.fpu;
        // Spread over the slots, with a remainder the truncating mean drops.
        state.MtTotals = {c.mt * 2 + 7, c.mt * 3, c.mt, c.mt, c.mt, 0, 0, 0};
        FinalScoring(state);
        QueueScoreCaptions(state);
    }
    Application->ProcessMessages();

    EXPECT_EQ(state.MtScore, c.mt);
    EXPECT_EQ(state.TotalScore, c.total);
    EXPECT_EQ(Form1->GroupBox("GroupBox3")->Caption(),
              "MultyThread Speed: " + QString::number(c.mt));
    EXPECT_EQ(Form1->Label("Label56")->Caption(), QString::number(c.alu));
    EXPECT_EQ(Form1->Label("Label57")->Caption(), QString::number(c.fpu));
    EXPECT_EQ(Form1->Label("Label58")->Caption(), QString::number(c.mt));
    EXPECT_EQ(Form1->Label("Label59")->Caption(), QString::number(c.total));
    EXPECT_EQ(Form1->Label("Label25")->Caption(),
              "Yor system score: " + QString::number(c.total) + " Mark");
}

INSTANTIATE_TEST_SUITE_P(Scores, TotalScoreTest, ::testing::ValuesIn(kScoreCases));
