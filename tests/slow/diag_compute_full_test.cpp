// The compute tests at full size on this processor, which computes correctly: they write nothing
// into the status line and find nothing.
#include <gtest/gtest.h>

#include "diag/compute_tests.h"
#include "support/diag_fixture.h"

namespace {

TEST_F(DiagFixture, FermaFindsNothingOverItsHundredSteps) {
    EXPECT_EQ(DiagFermaFormula(), 0);
    EXPECT_EQ(Status(), "...");
    EXPECT_EQ(PanelText("Panel58"), "done 99%");
}

TEST_F(DiagFixture, DigitPiFullStepsFindNothing) {
    RecordAt("Panel59", [this] {
        if (PanelText("Panel59") == "done 2%" && !StopRequested) ClickStop();
    });
    EXPECT_EQ(DiagDigitPi(), 0);
    EXPECT_EQ(PanelText("Panel59"), "done 2%");
    EXPECT_EQ(Status(), "Test\"s stoped by user");  // and no error value after it
    EXPECT_EQ(seen.size(), 3u * 2u);
}

TEST_F(DiagFixture, TheLastGateRunsThePiTest) {
    StopRequested = true;
    for (const char* gate : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox6",
                             "CheckBox7", "CheckBox8"})
        Form1->CheckBox(gate)->SetChecked(false);
    atPoint = [this] {
        if (points == 1) ClickStop();  // one step of the test
    };
    ClickTest();
    // Cut short after its first step: it found nothing, but it did not run to the end.
    EXPECT_EQ(PanelText("Panel59"), "stopped");
    EXPECT_EQ(PanelText("Panel58"), "");
}

}  // namespace
