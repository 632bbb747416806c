#pragma once
// The readings the main window takes after start-up, as values: the clock and the processor's
// description at each activation, the memory status and the clock at each "Ram Info" refresh.
#include <optional>
#include <string>

#include "sysinfo/memory_figures.h"

// One measurement of the cores' clock.
struct CoreClockReading {
    std::string
        figure;  // the shown digits with '.' as separator, at most seven characters; empty: none
    double mhz = 0;  // the quotient before it was cut to seven characters
};

// The processor's description as the operating system gives it.
struct ProcessorDescription {
    std::string name;
    std::string identifier;
    std::string vendor;
};

struct ActivationFigures {
    bool activated = false;
    CoreClockReading clock;  // the last activation's
    // The last description read and the clock it was shown with; none while no activation could
    // read it (its panels keep what they showed).
    std::optional<ProcessorDescription> description;
    CoreClockReading clockAtDescription;
    bool descriptionUnreadable = false;  // the last activation could not read it
};

struct RamInfoFigures {
    MemoryFigures memory;
    CoreClockReading clock;
};

// The description, read afresh; nullopt when its source cannot be read.
std::optional<ProcessorDescription> ReadProcessorDescription();
