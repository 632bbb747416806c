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

void RunDiagnostic(const DiagnosticSwitches& switches, const DiagnosticEvents& events) {
    std::uint32_t PassesDone = 0;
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
            const QString verdict = diag_words::Verdict(DiagnosticTestTable[i].run());
            ShowPanel(test, verdict);
            Raise(events.testDone, test, verdict);
        }
        ++PassesDone;
        Raise(events.passDone, PassesDone);
    } while (switches.repeat() && !StopRequested);
}

void RequestDiagnosticStop() {
    if (StopRequested) return;
    StopRequested = true;
    ShowStatus(diag_words::StoppedByUser());
    ProcessMessages();
}
