#pragma once
// The diagnostic's run: the ticked tests in table order, pass after pass while the repeat switch is
// on and no stop was asked for. The window's handler supplies the switches (read when they are
// needed, since the user may flip them during a run) and listens to the run's events; the report
// learns from them when a test or a pass has ended.
#include <QString>
#include <cstdint>
#include <functional>

#include "diag/diag_window.h"
#include "diag/test_verdict.h"

struct StartupFigures;

struct DiagnosticSwitches {
    std::function<bool(DiagTest)> ticked;  // asked when the test's turn comes
    std::function<bool()> repeat;          // asked after every pass
};

struct DiagnosticEvents {
    std::function<void()> passStarted;  // after the status line was shown and messages processed
    std::function<void(DiagTest)> testStarted;
    std::function<void(DiagTest, const TestVerdict&)> testDone;  // the verdict is in its panel
    std::function<void(std::uint32_t passesDone)> passDone;
};

// A test during which a stop was asked for closes with a "stopped" verdict. A run that ends by
// itself (the repeat switch off) says in the status line that it finished, with its passes and
// errors; one ended by a stop leaves the status line as the stop left it. Each test reads `figures`
// when it is called.
void RunDiagnostic(const StartupFigures& figures, const DiagnosticSwitches& switches,
                   const DiagnosticEvents& events);

// "Stop it": sets StopRequested and says so in the status line; nothing when a stop is pending.
void RequestDiagnosticStop();
