#pragma once
// The clock measured with the time-stamp counter across a 500 ms sleep.
#include <QString>

#include <cstdint>

extern QString CoreClockText;  // at most seven characters; empty until the first measurement

void MeasureCoreClock();

// The decimal separator of the user's locale, the one the clock's text is written with.
QChar UserDecimalSeparator();

// The text for a counter difference: its low 32 bits / 500000 in extended precision, 15
// significant digits with the given decimal separator, cut to seven characters.
QString CoreClockTextFor(std::uint64_t counterDifference, QChar decimalSeparator);
