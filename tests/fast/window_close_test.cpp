// Closing the window while a long action runs ends the program at the action's next
// message-processing point, whatever the action. Each case runs in a child process (a death
// test) with the program's own end installed; an alarm set when the window is closed kills the
// child if it is still there some seconds later, and a child whose action ran to its end without
// ending the program fails too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "app/program/program_end.h"
#include "support/benchmark_substitutes.h"
#include "support/diag_fixture.h"

namespace {

namespace s = bench_substitutes;

enum class Action { RepeatingDiagnostic, Diagnostic, SingleThreadPhase, MultiThreadPhase };
enum class CloseBy { CloseBox, CloseButton };

struct CloseCase {
    const char* name;
    Action action;
    CloseBy by;
};

constexpr unsigned kBoundSeconds = 10;  // generous: the end comes at the very next point

void CloseWindow(CloseBy by) {
    alarm(kBoundSeconds);
    if (by == CloseBy::CloseBox)
        Form1->close();
    else
        Form1->frame.close->Click();
}

class WindowClose : public DiagFixture, public ::testing::WithParamInterface<CloseCase> {
  protected:
    // Runs in the child: starts the action and closes the window in the middle of it.
    void CloseDuringTheAction() {
        const CloseCase& c = GetParam();
        Application->SetMainForm(Form1);
        EndPromptlyWhenClosed();
        SetFigures({256, 1, 1024, 1, 0});  // small pattern tests
        switch (c.action) {
            case Action::RepeatingDiagnostic:
            case Action::Diagnostic:
                SetAllGates(false);
                SetGate("CheckBox2", true);
                SetGate("CheckBox5", c.action == Action::RepeatingDiagnostic);
                atPoint = [this, by = c.by] {
                    if (points == 3) CloseWindow(by);
                };
                ClickTest();
                break;
            case Action::SingleThreadPhase:
                substitutes.emplace();
                s::during[3] = [by = c.by] { CloseWindow(by); };  // inside the fourth workload
                BenchmarkSubstitutes::ClickRun();
                BenchmarkSubstitutes::WaitForRunEnd();
                break;
            case Action::MultiThreadPhase:
                substitutes.emplace();
                s::held[0] = true;  // the first test's instances stay running
                atPoint = [this, by = c.by] {
                    if (Form1->Panel("Panel42")->Caption() == "2") CloseWindow(by);
                };
                BenchmarkSubstitutes::ClickRun();
                break;
        }
    }

    std::optional<BenchmarkSubstitutes> substitutes;
};

TEST_P(WindowClose, EndsTheProgramAtTheNextMessageProcessingPoint) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CloseDuringTheAction(), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Actions, WindowClose,
                         ::testing::Values(CloseCase{"CloseBoxDuringARepeatingDiagnostic",
                                                     Action::RepeatingDiagnostic,
                                                     CloseBy::CloseBox},
                                           CloseCase{"CloseButtonDuringADiagnostic",
                                                     Action::Diagnostic, CloseBy::CloseButton},
                                           CloseCase{"CloseBoxDuringTheSingleThreadPhase",
                                                     Action::SingleThreadPhase, CloseBy::CloseBox},
                                           CloseCase{"CloseBoxDuringTheMultiThreadPhase",
                                                     Action::MultiThreadPhase, CloseBy::CloseBox}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
