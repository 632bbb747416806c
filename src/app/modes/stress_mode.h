#pragma once
// The stress run from the command line: resolves the request against this machine, runs it with
// a live line on standard error and prints the summary. No window, no Qt.
#include <atomic>
#include <cstdio>
#include <optional>

#include "app/cli/stress_command_line.h"
#include "diag/stress_run.h"

// Set from a signal handler: whether a stop arrived, and which signal it was.
struct StopSignal {
    std::atomic<bool> requested{false};
    std::atomic<int> number{0};
};

struct StressStreams {
    std::FILE* out;
    std::FILE* err;
    bool terminal;  // err is a terminal: a live line; otherwise one line a minute
};

// Returns the exit code: 0 for PASS, 1 for FAIL, 2 for a SIZE the machine cannot give. `fault` is
// the engine's test seam, never set from the command line.
int RunStressMode(const StressRequest& request, const StressStreams& streams, const StopSignal& stop,
                  const std::optional<StressFault>& fault = std::nullopt);

// The same on the standard streams, with SIGINT and SIGTERM stopping the run; the finished run is
// kept in the result history of the environment unless request.save is false.
int RunStressCommand(StressRequest request);
