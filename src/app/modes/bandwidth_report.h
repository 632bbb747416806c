#pragma once
// --bandwidth: read, write and copy bandwidth by block size as a table or JSON, with the peak
// read figure of each cache level the processor reports and of memory; with --plot the chart.
struct CommandLine;

// Needs a QGuiApplication only for --plot. Returns the exit code: 0, or 1 when no point could be
// measured or the plot cannot be written.
int RunBandwidthReport(const CommandLine& options);
