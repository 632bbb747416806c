#pragma once
// The clock measured with the time-stamp counter across a 500 ms sleep.
#include <QString>
#include <cstdint>

#include "sysinfo/shown_readings.h"

// Counts the time-stamp counter across a 500 ms sleep at the highest priority the system grants
// the calling thread, and returns the reading: blocks that thread for about 510 ms. Touches no
// shared state, so a worker thread may measure while the window goes on answering.
CoreClockReading MeasureCoreClock();

// The decimal separator of the user's locale, the one the clock's text is written with.
QChar UserDecimalSeparator();

// The reading for a counter difference: its low 32 bits / 500000 in extended precision, the figure
// in 15 significant digits cut to seven characters.
CoreClockReading CoreClockReadingFor(std::uint64_t counterDifference);

// A figure with the given decimal separator in place of '.'.
QString CoreClockTextOf(const CoreClockReading& reading, QChar decimalSeparator);

// The text for a counter difference: its low 32 bits / 500000 in extended precision, 15
// significant digits with the given decimal separator, cut to seven characters.
QString CoreClockTextFor(std::uint64_t counterDifference, QChar decimalSeparator);
