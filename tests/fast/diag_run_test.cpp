// "Test it" and "Stop it": the passes, their texts, the gates, the verdicts, the stop seen at the
// end of a pass, and one long action at a time.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QString>
#include <algorithm>
#include <vector>

#include "app/window/activity.h"
#include "support/diag_fixture.h"

namespace {

const QString StopText = "Test\"s stoped by user";
const char* const ResultPanels[] = {"Panel52", "Panel53", "Panel54", "Panel55",
                                    "Panel56", "Panel57", "Panel58", "Panel59"};

// Small enough that a pass of the six pattern tests takes a fraction of a second.
constexpr DiagFigures Tiny{256, 1, 1024, 1, 0};

class DiagRun : public DiagFixture {
  protected:
    void SetUp() override {
        DiagFixture::SetUp();
        SetFigures(Tiny);
        StopRequested = true;  // as after start-up
    }
    std::vector<QString> Panels() const {
        std::vector<QString> texts;
        for (const char* p : ResultPanels) texts.push_back(PanelText(p));
        return texts;
    }
};

TEST_F(DiagRun, AnEmptyPassShowsTheTestingTextAndChangesNoPanel) {
    SetAllGates(false);
    RecordAt("Panel52");
    ClickTest();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, "CPU is testing now!");
    EXPECT_EQ(Status(), "Finished: 1 pass, 0 errors");
    EXPECT_EQ(Form1->Button("Button5")->Caption(), "Stop");
    EXPECT_EQ(Panels(), std::vector<QString>(8, ""));
    EXPECT_FALSE(StopRequested);  // ended by itself
}

TEST_F(DiagRun, RepeatedPassesAreCountedUntilStopped) {
    SetAllGates(false);
    SetGate("CheckBox5", true);
    RecordAt("Panel52", [this] {
        if (seen.size() == 4) ClickStop();
    });
    ClickTest();
    std::vector<QString> statuses;
    for (const Snapshot& s : seen) statuses.push_back(s.status);
    EXPECT_EQ(statuses, (std::vector<QString>{"CPU is testing now!", "1 times test passed",
                                              "2 times test passed", "3 times test passed"}));
    EXPECT_EQ(Status(), StopText);
}

TEST_F(DiagRun, UntickingRepeatEndsTheRunAfterThatPass) {
    SetAllGates(false);
    SetGate("CheckBox5", true);
    atPoint = [this] {
        if (points == 3) SetGate("CheckBox5", false);
    };
    ClickTest();
    EXPECT_EQ(points, 3);
    EXPECT_EQ(Status(), "Finished: 3 passes, 0 errors");
    EXPECT_FALSE(StopRequested);
}

TEST_F(DiagRun, ACleanPassSaysItFinishedAndOkInEveryPanelThatRan) {
    SetGate("CheckBox8", false);
    SetGate("CheckBox9", false);
    ClickTest();
    EXPECT_EQ(Status(), "Finished: 1 pass, 0 errors");
    EXPECT_EQ(Panels(), (std::vector<QString>{"done: Ok", "done: Ok", "done: Ok", "done: Ok",
                                              "done: Ok", "done: Ok", "", ""}));
}

struct GateCase {
    const char* gate;
    const char* panel;
};

class DiagGates : public DiagRun, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DiagGates, EachGateRunsTheRowAtItsPlace) {
    SetAllGates(false);
    SetGate(GetParam().gate, true);
    atPoint = [this] {
        if (points == 1) ClickStop();  // every test then runs in its shortest form
    };
    ClickTest();
    for (const char* p : ResultPanels)
        EXPECT_EQ(PanelText(p), p == std::string(GetParam().panel) ? "stopped" : "") << p;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DiagGates,
    ::testing::Values(GateCase{"CheckBox2", "Panel52"}, GateCase{"CheckBox1", "Panel55"},
                      GateCase{"CheckBox3", "Panel53"}, GateCase{"CheckBox6", "Panel56"},
                      GateCase{"CheckBox4", "Panel54"}, GateCase{"CheckBox7", "Panel57"},
                      GateCase{"CheckBox8", "Panel58"}),
    [](const auto& p) { return std::string(p.param.gate); });

TEST_F(DiagRun, FiguresAreReadWhenEachTestIsCalled) {
    SetAllGates(false);
    SetGate("CheckBox2", true);
    SetGate("CheckBox1", true);
    std::fill_n(WorkBuffer, 2000, 7);
    atPoint = [this] {
        // Once the L1 write test has been called with 256 elements.
        if (PanelText("Panel52").startsWith("writing")) Form1->startupFigures.l1.size = 1024;
    };
    ClickTest();
    // The read-back test filled the whole block of 1024 elements with its pattern.
    EXPECT_EQ(std::count(WorkBuffer, WorkBuffer + 2000, 1), 1024);
    EXPECT_EQ(WorkBuffer[1024], 7);
}

TEST_F(DiagRun, AFaultFoundByAReadBackTestIsItsVerdict) {
    SetAllGates(false);
    SetGate("CheckBox1", true);
    atPoint = [this] {
        if (PanelText("Panel55") == "reading: 10%") WorkBuffer[1] = 0;
    };
    ClickTest();
    // L1Speed 1: 2 x 5 passes per step, steps 10 to 100 find the fault.
    EXPECT_EQ(PanelText("Panel55"), "done: " + QString::number(91 * 10) + " errors");
    EXPECT_EQ(Status(), "Finished: 1 pass, " + QString::number(91 * 10) + " errors");
}

// Interrupted verdicts: a test during which a stop came never says "done", with or without the
// errors it found, and the run does not say it finished.
struct StopCase {
    const char* name;
    bool fault;
    const char* verdict;
};

class DiagStopped : public DiagRun, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DiagStopped, TheCutTestSaysStopped) {
    SetAllGates(false);
    SetGate("CheckBox1", true);
    atPoint = [this] {
        if (GetParam().fault && PanelText("Panel55") == "reading: 10%") WorkBuffer[1] = 0;
        if (PanelText("Panel55") == "reading: 50%" && !StopRequested) ClickStop();
    };
    ClickTest();
    // The first group of every later sweep is still read, so the fault is counted to the end.
    EXPECT_EQ(PanelText("Panel55"), GetParam().verdict);
    EXPECT_FALSE(Status().startsWith("Finished")) << Status().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Verdicts, DiagStopped,
                         ::testing::Values(StopCase{"Clean", false, "stopped"},
                                           StopCase{"Faulty", true, "stopped: 910 errors"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DiagRun, L1LoadIsA32BitProductThatWraps) {
    SetAllGates(false);
    SetGate("CheckBox1", true);
    // 429,496,736 x 5 wraps to -2,147,483,616, and twice that wraps to 64 passes a step.
    SetFigures({256, 429496736, 1024, 1, 0});
    atPoint = [this] {
        if (PanelText("Panel55") == "reading: 1%") WorkBuffer[0] = 0;
    };
    ClickTest();
    EXPECT_EQ(PanelText("Panel55"), "done: " + QString::number(100 * 64) + " errors");
}

TEST_F(DiagRun, StopDuringTheFirstRowShortensTheRestOfThePassAndEndsTheRun) {
    SetGate("CheckBox9", false);  // its one remaining step alone takes seconds
    SetGate("CheckBox5", true);
    atPoint = [this] {
        if (PanelText("Panel52") == "writing: 3%" && !StopRequested) ClickStop();
    };
    ClickTest();
    EXPECT_EQ(Status(), StopText);
    EXPECT_EQ(PanelText("Panel52"), "stopped");
    EXPECT_EQ(PanelText("Panel54"), "stopped");
    EXPECT_EQ(PanelText("Panel58"), "stopped");
    EXPECT_EQ(PanelText("Panel59"), "");
    EXPECT_TRUE(StopRequested);
}

TEST_F(DiagRun, AQueuedStopClickIsDeliveredByTheRunsMessageProcessing) {
    SetAllGates(false);
    SetGate("CheckBox5", true);
    QMetaObject::invokeMethod(
        Form1->Button("Button5"), [] { Form1->Button("Button5")->Click(); }, Qt::QueuedConnection);
    atPoint = [this] {
        if (points > 20) SetGate("CheckBox5", false);  // ends the run if the click never arrives
    };
    ClickTest();
    EXPECT_LT(points, 20);
    EXPECT_EQ(Status(), StopText);
}

TEST_F(DiagRun, ASecondStopInOneRunDoesNothing) {
    SetAllGates(false);
    SetGate("CheckBox5", true);
    atPoint = [this] {
        if (points == 2) {
            ClickStop();
            Form1->Label("Label64")->SetCaption("marker");
            ClickStop();
        }
    };
    ClickTest();
    EXPECT_EQ(Status(), "marker");
    EXPECT_EQ(points, 2);
}

TEST_F(DiagRun, StopAfterARunThatEndedByItselfOnlyShowsTheStopText) {
    SetAllGates(false);
    ClickTest();
    ASSERT_FALSE(StopRequested);
    ClickStop();
    EXPECT_TRUE(StopRequested);
    EXPECT_EQ(Status(), StopText);
    EXPECT_EQ(Form1->Button("Button5")->Caption(), "Stop");
    EXPECT_EQ(Panels(), std::vector<QString>(8, ""));
}

TEST_F(DiagRun, StopBeforeAnyRunChangesNothing) {
    ClickStop();
    EXPECT_EQ(Status(), "...");
    EXPECT_EQ(Form1->Button("Button5")->Caption(), "Stop it");
}

TEST_F(DiagRun, TestItDuringARunStartsNothing) {
    SetAllGates(false);
    SetGate("CheckBox5", true);
    atPoint = [this] {
        if (points == 2) {
            ClickStop();
            SetGate("CheckBox5", false);  // a nested run makes one pass, and then ends
            ClickTest();                  // which would clear the stop and the stop text
        }
    };
    ClickTest();
    EXPECT_EQ(points, 2);
    EXPECT_EQ(Status(), StopText);
    EXPECT_TRUE(StopRequested);
}

TEST_F(DiagRun, RunDuringARunStartsNothing) {
    SetAllGates(false);
    SetGate("CheckBox5", true);
    const QString resultBefore = PanelText("Panel25");
    const QString statusBefore = Form1->Label("Label25")->Caption();
    atPoint = [this] {
        if (points == 2) {
            Form1->Button("Button1")->Click();
            ClickStop();
        }
    };
    ClickTest();
    EXPECT_EQ(PanelText("Panel25"), resultBefore);
    EXPECT_EQ(Form1->Label("Label25")->Caption(), statusBefore);
}

TEST_F(DiagRun, TestItDuringABenchmarkRunStartsNothing) {
    const ActivityScope benchmark(Activity::Benchmark);
    ClickTest();
    EXPECT_EQ(Status(), "...");
    EXPECT_EQ(Form1->Button("Button5")->Caption(), "Stop it");
    EXPECT_TRUE(StopRequested);
}

TEST_F(DiagRun, ActivatingTheWindowEndsTheRunAfterThePass) {
    SetAllGates(false);
    SetGate("CheckBox5", true);
    atPoint = [this] {
        if (points == 2) Form1->Activate();
        if (points > 20) SetGate("CheckBox5", false);  // ends the run if the activation did not
    };
    ClickTest();
    EXPECT_EQ(points, 2);
    EXPECT_EQ(Status(), "1 times test passed");  // no stop text
    EXPECT_TRUE(StopRequested);
}

TEST_F(DiagRun, ANestedRunCannotMakeAnInterruptedReadBackCountFalseErrors) {
    // The L2 read-back test fills with 0; a nested run of the L1 read-back alone would fill the
    // same elements with 1 while the L2 test waits in its message processing.
    SetAllGates(false);
    SetGate("CheckBox6", true);
    bool nested = false;
    atPoint = [&] {
        if (!nested && PanelText("Panel56") == "reading: 50%") {
            nested = true;
            SetGate("CheckBox6", false);
            SetGate("CheckBox1", true);
            ClickTest();
            SetGate("CheckBox1", false);
            SetGate("CheckBox6", true);
        }
    };
    ClickTest();
    EXPECT_EQ(PanelText("Panel56"), "done: Ok");
    EXPECT_EQ(PanelText("Panel55"), "");
}

}  // namespace
