#pragma once
// The clock the cores actually run at, from a chain of dependent integer additions (one per cycle
// on every x86 core of the last twenty years), beside the rate of the time-stamp counter, which
// is fixed whatever the cores do.
namespace sysinfo {

struct ClockMeasurement {
    double effectiveMhz = 0;  // additions per microsecond in the fastest sample
    double counterMhz = 0;    // time-stamp counter ticks per microsecond over all samples
    double seconds = 0;       // time spent in timed samples
};

// Blocks the calling thread for about targetSeconds of its own running time (longer when other
// processes share the core).
ClockMeasurement MeasureEffectiveClock(double targetSeconds = 0.1);

// A brief look for a thread that is busy with other work: two chains of 300,000 additions (about
// 0.2 ms in all at 3 GHz), the faster one. Taken on the calling thread, so on its own core.
double BriefEffectiveClockMhz();

// The first call measures; later calls return that measurement, so the window's activations and
// the report do not each spend another tenth of a second on it.
const ClockMeasurement& MachineEffectiveClock();

}  // namespace sysinfo
