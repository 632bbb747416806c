#pragma once
// Numbers with a fixed count of decimals and always a '.' between the parts, whatever the process
// locale says: the text report, the JSON documents and the SVG plot are read by programs too.
#include <string>

// "2097.65" for (2097.6502, 2); "-0.5"; "12" for 0 decimals. Rounds half to even.
std::string FixedDecimal(double value, int decimals);
