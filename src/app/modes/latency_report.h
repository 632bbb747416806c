#pragma once
// --latency: the memory latency curve as a table or JSON, the steps read from it beside the caches
// the processor reports, and with --plot the same picture the window draws.
struct CommandLine;

// Needs a QGuiApplication only for --plot. Returns the exit code: 0, or 1 when the plot cannot
// be written or no point could be measured.
int RunLatencyReport(const CommandLine& options);
