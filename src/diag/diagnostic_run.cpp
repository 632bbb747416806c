#include "diag/diagnostic_run.h"

#include <utility>

#include "diag/diagnostic_table.h"
#include "diag/diagnostic_words.h"
#include "diag/stop_flag.h"

namespace {
template <class Event, class... Args>
void Raise(const Event& event, Args&&... args) {
    if (event) event(std::forward<Args>(args)...);
}
}  // namespace

void RunDiagnostic(const StartupFigures& figures, const DiagnosticSwitches& switches,
                   const DiagnosticEvents& events) {
    std::uint32_t PassesDone = 0;
    std::int64_t errorsFound = 0;
    do {
        StopRequested = false;
        ShowStatus(diag_words::TestingNow());
        if (PassesDone >= 1) ShowStatus(diag_words::PassesDone(PassesDone));
        ProcessMessages();
        Raise(events.passStarted);
        for (std::size_t i = 0; i < DiagnosticTestTable.size(); ++i) {
            const auto test = static_cast<DiagTest>(i);
            if (!switches.ticked(test)) continue;
            Raise(events.testStarted, test);
            const std::int64_t errors = DiagnosticTestTable[i].run(figures);
            errorsFound += errors;
            // A stop asked for while the test ran cut it short: it must not claim a clean run.
            const TestVerdict verdict = VerdictOf(errors, StopRequested);
            ShowPanel(test, diag_words::Verdict(verdict));
            Raise(events.testDone, test, verdict);
        }
        ++PassesDone;
        Raise(events.passDone, PassesDone);
    } while (switches.repeat() && !StopRequested);
    // Ended by itself rather than by a stop: say so, with what it found.
    if (!StopRequested) ShowStatus(diag_words::Finished(PassesDone, errorsFound));
}

void RequestDiagnosticStop() {
    if (StopRequested) return;
    StopRequested = true;
    ShowStatus(diag_words::StoppedByUser());
    ProcessMessages();
}
