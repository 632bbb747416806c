// "Test it" and "Stop it" on the diagnostic page.
#include "app/window/activity.h"
#include "app/window/form1.h"
#include "diag/diagnostic_run.h"

void TForm1::Button3Click() {
    // A run started from inside another long action's message processing could rewrite the region
    // of an interrupted read-back test and make it count errors that are not there.
    if (RefusedWhileBusy()) return;
    ActivityScope running(Activity::Diagnostic);

    const DiagnosticSwitches switches{
        [this](DiagTest test) { return diagnostic.gates.at(std::size_t(test))->Checked(); },
        [this] { return diagnostic.repeat->Checked(); },
    };
    DiagnosticEvents events = DiagnosticWatch;
    events.passStarted = [this, watcher = DiagnosticWatch.passStarted] {
        diagnostic.stopIt->SetCaption("Stop");
        if (watcher) watcher();
    };
    RunDiagnostic(startupFigures, switches, events);
}

void TForm1::Button5Click() {
    RequestDiagnosticStop();
}
