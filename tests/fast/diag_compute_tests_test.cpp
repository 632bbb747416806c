// The Ferma and Pi tests on the window, run small: progress texts, error counts in the status
// line, the returned count, and the stop seen between steps.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "diag/compute_tests.h"
#include "support/diag_fixture.h"

namespace {

std::vector<QString> Statuses(const std::vector<Snapshot>& seen) {
    std::vector<QString> statuses;
    for (const auto& s : seen) statuses.push_back(s.status);
    return statuses;
}

// The true power, but every 20th call (the (n, 3) call of the first sum of every second
// iteration) comes back one too high.
int powerCalls = 0;
std::int64_t PowerWrongEverySecondIteration(std::int64_t base, std::int64_t exponent) {
    const bool wrong = powerCalls++ % 20 == 15;
    return PowerInt64(base, exponent) + (wrong ? 1 : 0);
}

TEST_F(DiagFixture, FermaCountsEveryMismatchOverAllStepsInTheStatusLine) {
    powerCalls = 0;
    RecordAt("Panel58");
    // Two iterations per step, one of them wrong.
    EXPECT_EQ(DiagFermaFormula(&PowerWrongEverySecondIteration, 3), 100);
    EXPECT_EQ(Status(), "100");
    // Each step: its start, then the point after its error.
    const auto statuses = Statuses(seen);
    ASSERT_EQ(statuses.size(), 200u);
    EXPECT_EQ(statuses[0], "...");
    EXPECT_EQ(statuses[1], "1");
    EXPECT_EQ(statuses[2], "1");
    EXPECT_EQ(statuses[3], "2");
    EXPECT_EQ(statuses[199], "100");
    EXPECT_EQ(PanelText("Panel58"), "done 99%");
}

TEST_F(DiagFixture, FermaWithTruePowersWritesNoStatus) {
    RecordAt("Panel58");
    EXPECT_EQ(DiagFermaFormula(&PowerInt64, 50), 0);
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen[5].panel, "done 4%");  // the step's point comes before its text
    EXPECT_EQ(Status(), "...");
}

TEST_F(DiagFixture, FermaStopTakesEffectAfterTheStep) {
    RecordAt("Panel58", [this] {
        if (seen.size() == 5) ClickStop();  // at the start of step 4
    });
    EXPECT_EQ(DiagFermaFormula(&PowerInt64, 10), 0);
    EXPECT_EQ(PanelText("Panel58"), "done 4%");
    EXPECT_EQ(seen.size(), 5u);
}

struct PiCase {
    std::uint32_t iterations;
    std::int64_t failedSteps;
    QString status;
    int pointsPerStep;
};

void PrintTo(const PiCase& c, std::ostream* os) {
    *os << c.iterations << " iterations";
}

class DigitPiSmall : public DiagFixture, public ::testing::WithParamInterface<PiCase> {};

TEST_P(DigitPiSmall, ShowsPositiveErrorValuesAndCountsTheirSteps) {
    const PiCase& c = GetParam();
    RecordAt("Panel59");
    EXPECT_EQ(DiagDigitPi(c.iterations), c.failedSteps);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(int(seen.size()), 100 * c.pointsPerStep);
    EXPECT_EQ(PanelText("Panel59"), "done 99%");
}

INSTANTIATE_TEST_SUITE_P(
    Chains, DigitPiSmall,
    ::testing::Values(PiCase{33, 0, "...", 2},  // the chain ends where it should
                      PiCase{32, 100, "1", 3},  // X = 0 but Y is not 4
                      PiCase{0, 100, "5", 3},
                      PiCase{31, 0, "...", 2}));  // a negative error value is not shown

TEST_F(DiagFixture, DigitPiReportsAWrongSumInItsStep) {
    RecordAt("Panel59");
    EXPECT_EQ(DiagDigitPi(1000, 41), 1);
    EXPECT_EQ(Status(), "1");
    // Only step 41 has a third point, after showing its error value.
    EXPECT_EQ(int(seen.size()), 100 * 2 + 1);
    EXPECT_EQ(PanelText("Panel59"), "done 99%");
}

TEST_F(DiagFixture, DigitPiEnteredWithTheStopAskedRunsOneStep) {
    StopRequested = true;
    RecordAt("Panel59");
    EXPECT_EQ(DiagDigitPi(32), 1);
    EXPECT_EQ(PanelText("Panel59"), "done 0%");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DiagFixture, FermaEnteredWithTheStopAskedRunsOneStep) {
    StopRequested = true;
    RecordAt("Panel58");
    EXPECT_EQ(DiagFermaFormula(&PowerInt64, 10), 0);
    EXPECT_EQ(PanelText("Panel58"), "done 0%");
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
