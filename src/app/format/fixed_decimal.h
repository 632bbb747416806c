#pragma once
// Numbers with a fixed count of decimals and always a '.' between the parts, whatever the process
// locale says: the text report, the JSON documents and the SVG plot are read by programs too.
#include <string>

// "2097.65" for (2097.6502, 2); "-0.5"; "12" for 0 decimals. Rounds half to even.
std::string FixedDecimal(double value, int decimals);

// A byte count with one decimal in the largest unit of 1024 it reaches, from KiB: "16.0 KiB",
// "512.0 MiB", "2.0 GiB" (a small stress run is not "0.0 MiB"); none is "0.0 MiB".
std::string BinarySizeText(unsigned long long bytes);
