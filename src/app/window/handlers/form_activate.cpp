#include "app/window/cpu_info_notes.h"
#include "app/window/form1.h"
#include "app/window/handlers/cpu_info_captions.h"
#include "diag/stop_flag.h"

void TForm1::FormActivate() {
    StopRequested = true;  // a diagnostic in progress ends at its next look at the flag
    // The clock's half second passes on a worker; the panels are written when its reading is in,
    // and the processor's description is read then, after the clock as ever.
    clockReadings.Ask(ClockUse::Activation,
                      [this](const CoreClockReading& clock) { ActivationClockMeasured(clock); });
}

void TForm1::ActivationClockMeasured(const CoreClockReading& clock) {
    ActivationFigures& figures = activationFigures;
    figures.activated = true;
    figures.clock = clock;
    const std::optional<ProcessorDescription> description = ReadProcessorDescription();
    figures.descriptionUnreadable = !description;
    if (description) {
        figures.description = description;
        figures.clockAtDescription = figures.clock;
    }
    ShowActivationFigures(*this);
    ShowCoreSpeedNote(*this);
}
