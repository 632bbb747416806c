#pragma once
// --history and --compare: read the result history and print it; no window is started.
struct CommandLine;

// Exit code: 0 when the history was read (an empty one included), 1 when it could not be (then
// only the error is printed, on standard error).
int RunHistoryReport(const CommandLine& options);
