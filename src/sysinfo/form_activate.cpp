#include "app/form1.h"
#include "diag/stop_flag.h"
#include "platform/processor_description.h"
#include "sysinfo/core_clock.h"

void TForm1::FormActivate() {
    StopRequested = true;  // a diagnostic in progress ends at its next look at the flag
    MeasureCoreClock();
    Panel("Panel10")->SetCaption(CoreClockText + " Mhz");

    const auto key = platform::OpenProcessorDescription();
    if (!key) return;  // the three panels keep what they show
    const auto text = [&](const char* name) { return QString::fromStdString(key->ReadString(name)); };
    Panel("Panel5")->SetCaption(text("Identifier"));
    Panel("Panel6")->SetCaption(text("VendorIdentifier"));
    Panel("Panel4")->SetCaption(text("ProcessorNameString") + " [" + CoreClockText + " Mhz]");
}
