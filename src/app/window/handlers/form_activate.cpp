#include "app/window/form1.h"
#include "diag/stop_flag.h"
#include "platform/processor_description.h"
#include "sysinfo/core_clock.h"

void TForm1::FormActivate() {
    StopRequested = true;  // a diagnostic in progress ends at its next look at the flag
    MeasureCoreClock();
    cpuInfo.clock->SetCaption(CoreClockText + " Mhz");

    const auto key = platform::OpenProcessorDescription();
    if (!key) return;  // the three panels keep what they show
    const auto text = [&](const char* name) { return QString::fromStdString(key->ReadString(name)); };
    cpuInfo.identifier->SetCaption(text("Identifier"));
    cpuInfo.vendor->SetCaption(text("VendorIdentifier"));
    cpuInfo.name->SetCaption(text("ProcessorNameString") + " [" + CoreClockText + " Mhz]");
}
