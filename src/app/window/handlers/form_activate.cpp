#include "app/window/form1.h"
#include "app/window/handlers/cpu_info_captions.h"
#include "diag/stop_flag.h"
#include "sysinfo/core_clock.h"

void TForm1::FormActivate() {
    StopRequested = true;  // a diagnostic in progress ends at its next look at the flag
    ActivationFigures& figures = activationFigures;
    figures.activated = true;
    figures.clock = MeasureCoreClock();
    const std::optional<ProcessorDescription> description = ReadProcessorDescription();
    figures.descriptionUnreadable = !description;
    if (description) {
        figures.description = description;
        figures.clockAtDescription = figures.clock;
    }
    ShowActivationFigures(*this);
}
