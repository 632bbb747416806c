// "Test it" and "Stop it" on the diagnostic page.
#include <QString>

#include <cstdint>

#include "app/activity.h"
#include "app/form1.h"
#include "diag/diag_window.h"
#include "diag/diagnostic_table.h"
#include "diag/stop_flag.h"

namespace {

QString Verdict(std::int64_t errors) {
    return errors == 0 ? QString("done: Ok") : "done: " + QString::number(errors) + " errors";
}

}  // namespace

void TForm1::Button3Click() {
    // A run started from inside another long action's message processing could rewrite the region
    // of an interrupted read-back test and make it count errors that are not there.
    if (CurrentActivity() != Activity::None) return;
    ActivityScope running(Activity::Diagnostic);

    std::uint32_t PassesDone = 0;
    do {
        StopRequested = false;
        ShowStatus("CPU is testing now!");
        if (PassesDone >= 1)
            ShowStatus(QString::number(PassesDone) + " times test passed");
        ProcessMessages();
        Button("Button5")->SetCaption("Stop");
        for (const DiagnosticTest& test : DiagnosticTestTable) {
            if (!CheckBox(test.gate)->Checked()) continue;
            const std::int64_t errors = test.run();
            Panel(test.panel)->SetCaption(Verdict(errors));
        }
        ++PassesDone;
    } while (CheckBox("CheckBox5")->Checked() && !StopRequested);
}

void TForm1::Button5Click() {
    if (StopRequested) return;
    StopRequested = true;
    ShowStatus("Test\"s stoped by user");
    ProcessMessages();
}
