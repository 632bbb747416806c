#pragma once
// Standard input, output and error as the program found them.
#include <cstdio>
#include <string_view>

// Puts /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no file the program (or
// Qt) opens later takes that number and receives what was meant for the terminal. Returns whether
// standard output was open: a closed one still cannot take the report.
bool KeepStandardDescriptors();

// Flushes `out` (standard output); on a failure says why on standard error. Returns whether all
// of it was written.
bool OutputWritten(std::FILE* out);

// Writes `text` on standard output; when it cannot, says why at once (ReportOutputFailure), while
// the reason is known: a later flush finds only that something failed. Returns whether written.
bool PutOutput(std::string_view text);

// The line on standard error when the report cannot be written; reason as strerror gives it.
// Said once: a mode that found it out on the way and the check at the end do not both say it.
void ReportOutputFailure(const char* reason);

// The rule at the end of every mode: standard output is flushed, and when it could not be written
// (a full disk, a closed descriptor) the exit code becomes 1, whatever the mode found; an
// interrupted run keeps its 128 + signal. Returns the code to exit with.
int ExitCodeAfterOutput(int code);
