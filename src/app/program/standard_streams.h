#pragma once
// Standard input, output and error as the program found them.
#include <cstdio>

// Puts /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no file the program (or
// Qt) opens later takes that number and receives what was meant for the terminal. Returns whether
// standard output was open: a closed one still cannot take the report.
bool KeepStandardDescriptors();

// Flushes `out` (standard output); on a failure says why on standard error. Returns whether all
// of it was written.
bool OutputWritten(std::FILE* out);

// The line on standard error when the report cannot be written; reason as strerror gives it.
void ReportOutputFailure(const char* reason);
