#pragma once
// --bandwidth: read, write and copy bandwidth by block size as a table or JSON, with the peak
// read figure of each cache level the processor reports and of memory.
struct CommandLine;

// Returns the exit code: 0, or 1 when no point could be measured.
int RunBandwidthReport(const CommandLine& options);
