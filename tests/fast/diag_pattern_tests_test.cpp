// The cache and memory pattern tests on the window: their progress texts and message-processing
// points, what a stop does to them, and what they report when WorkBuffer is corrupted under them.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <vector>

#include "diag/pattern_sweeps.h"
#include "diag/pattern_tests.h"
#include "support/diag_fixture.h"

namespace {

using CacheRoutine = std::int64_t (*)(std::int32_t, std::int32_t);

struct CacheCase {
    const char* name;
    CacheRoutine routine;
    const char* panel;
    const char* verb;
    bool pointBeforeText;
};

void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

class CacheTestPoints : public DiagFixture, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(CacheTestPoints, ShowsEveryStepAtItsMessagePoints) {
    const CacheCase& c = GetParam();
    RecordAt(c.panel);
    EXPECT_EQ(c.routine(256, 0), 0);

    auto text = [&](int k) { return c.verb + QString::number(k) + "%"; };
    std::vector<QString> expected;
    for (int k = 1; k <= 100; ++k) {
        if (c.pointBeforeText) expected.push_back(text(k - 1));
        expected.push_back(text(k));
    }
    std::vector<QString> panels;
    for (const Snapshot& s : seen) panels.push_back(s.panel);
    EXPECT_EQ(panels, expected);
    EXPECT_EQ(PanelText(c.panel), text(100));
    EXPECT_EQ(Status(), "...");
}

INSTANTIATE_TEST_SUITE_P(
    Routines, CacheTestPoints,
    ::testing::Values(CacheCase{"L1DataWrite", &DiagL1DataWrite, "Panel52", "writing: ", true},
                      CacheCase{"L1DataRead", &DiagL1DataRead, "Panel55", "reading: ", false},
                      CacheCase{"L2Write", &DiagL2Write, "Panel53", "writing: ", false},
                      CacheCase{"L2Read", &DiagL2Read, "Panel56", "reading: ", false}),
    [](const auto& p) { return std::string(p.param.name); });

using CacheTestStop = DiagFixture;

TEST_F(CacheTestStop, FromTheStepOfTheStopEveryPassTouchesTheFirstGroupOnly) {
    std::fill_n(WorkBuffer, 64, 9);
    RecordAt("Panel52", [this] {
        if (PanelText("Panel52") == "writing: 5%" && !StopRequested) {
            ClickStop();
            std::fill_n(WorkBuffer, 32, 77);  // a full pass from here on would clear all 32
        }
    });
    EXPECT_EQ(DiagL1DataWrite(256, 1), 0);
    EXPECT_EQ(PanelText("Panel52"), "writing: 100%");
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(std::count(WorkBuffer, WorkBuffer + 32, 0), 4);
    EXPECT_EQ(WorkBuffer[4], 77);
    EXPECT_EQ(WorkBuffer[32], 9);
}

TEST_F(CacheTestStop, ReadBackAfterTheStopCountsOnlyTheFirstGroup) {
    RecordAt("Panel55", [this] {
        if (PanelText("Panel55") == "reading: 5%" && !StopRequested) {
            ClickStop();
            WorkBuffer[2] = 0;  // inside the first group: counted in every pass
            WorkBuffer[9] = 0;  // beyond it: no longer read
        }
    });
    // Steps 5 to 100 with two passes each see element 2.
    EXPECT_EQ(DiagL1DataRead(256, 1), 96 * 2);
    EXPECT_EQ(Status(), "Errors found: " + QString::number(95 * 2));
}

TEST_F(CacheTestStop, EnteredWithTheStopAskedStillRunsAllSteps) {
    StopRequested = true;
    std::fill_n(WorkBuffer, 32, 5);
    RecordAt("Panel56");
    EXPECT_EQ(DiagL2Read(256, 1),
              0);  // the fill stopped after the first group, and so did the reads
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(std::count(WorkBuffer, WorkBuffer + 32, 0), 4);
}

TEST_F(DiagFixture, CacheReadBackShowsTheErrorsOfTheStepsBeforeAndReturnsThemAll) {
    RecordAt("Panel56", [this] {
        if (PanelText("Panel56") == "reading: 10%") WorkBuffer[5] = 3;
    });
    EXPECT_EQ(DiagL2Read(256, 1), 91 * 2);  // steps 10 to 100, two passes each
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen[9].status, "...");
    EXPECT_EQ(seen[10].status, "Errors found: 2");
    EXPECT_EQ(Status(), "Errors found: " + QString::number(90 * 2));
}

TEST_F(DiagFixture, ASizeBeyondTheBufferSweepsTheBufferAndNoFurther) {
    WorkBuffer[WorkBufferLength - 2] = 9;
    WorkBuffer[WorkBufferLength - 1] = 9;
    RecordAt("Panel53", [this] {
        if (PanelText("Panel53") == "writing: 2%") ClickStop();
    });
    EXPECT_EQ(DiagL2Write(2147483647, 1), 0);
    EXPECT_EQ(WorkBuffer[WorkBufferLength - 2], 0);
    EXPECT_EQ(WorkBuffer[WorkBufferLength - 1], 9);
}

struct RamCase {
    const char* name;
    std::int64_t (*routine)(std::int32_t);
    const char* panel;
    int pointsPerStep;  // at Speed 0: the driver's, and the read test's before its one pass
};

void PrintTo(const RamCase& c, std::ostream* os) {
    *os << c.name;
}

class RamTestStop : public DiagFixture, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RamTestStop, TheStepOfTheStopEndsItsKernelCallAndKeepsItsText) {
    const RamCase& c = GetParam();
    WorkBuffer[RamSweepElements] = 9;
    RecordAt(c.panel, [&] {
        if (PanelText(c.panel) == "done 3%" && !StopRequested) {
            ClickStop();
            std::fill_n(WorkBuffer, RamSweepElements, 0);
        }
    });
    EXPECT_EQ(c.routine(0), 0);
    EXPECT_EQ(PanelText(c.panel), "done 3%");
    EXPECT_EQ(int(seen.size()), 4 * c.pointsPerStep);
    EXPECT_EQ(std::count(WorkBuffer, WorkBuffer + RamSweepElements, 1), RamSweepElements);
    EXPECT_EQ(WorkBuffer[RamSweepElements], 9);
}

TEST_P(RamTestStop, EnteredWithTheStopAskedRunsOneStep) {
    const RamCase& c = GetParam();
    StopRequested = true;
    std::fill_n(WorkBuffer, RamSweepElements, 0);
    RecordAt(c.panel);
    EXPECT_EQ(c.routine(4), 0);  // 4 div 5 = 0: one pass per call
    EXPECT_EQ(PanelText(c.panel), "done 0%");
    EXPECT_EQ(int(seen.size()), c.pointsPerStep);
    EXPECT_EQ(WorkBuffer[RamSweepElements - 1], 1);
}

INSTANTIATE_TEST_SUITE_P(Routines, RamTestStop,
                         ::testing::Values(RamCase{"RamWrite", &DiagRamWrite, "Panel54", 1},
                                           RamCase{"RamRead", &DiagRamRead, "Panel57", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DiagFixture, RamReadBackCountsAFaultInTheStatusLineOnly) {
    const QString memReadLabel = Form1->Label("Label11")->Caption();
    int point = 0;
    RecordAt("Panel57", [&] {
        ++point;
        if (point == 3 * 5 + 2) WorkBuffer[1000] = 0;  // step 5, before its first read-back pass
        if (point == 3 * 6 + 1) ClickStop();           // step 6 fills again and finds nothing
    });
    // Speed 5: two read-back passes per step, both of step 5 find the fault.
    EXPECT_EQ(DiagRamRead(5), 2);
    std::vector<QString> statuses;
    for (const Snapshot& s : seen) statuses.push_back(s.status);
    EXPECT_EQ(statuses[3 * 5 + 1], "...");
    EXPECT_EQ(statuses[3 * 5 + 2], "Errors found: 1");  // the second pass's error is never shown
    EXPECT_EQ(Status(), "Test\"s stoped by user");
    EXPECT_EQ(Form1->Label("Label11")->Caption(), memReadLabel);
}

}  // namespace
