#pragma once
// The stress run from the command line: resolves the request against this machine, runs it with
// a live line on standard error and prints the summary. No window, no Qt.
#include <atomic>
#include <cstdio>
#include <functional>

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

// The exit code of a run that ended with INCOMPLETE by itself: too short, or too starved of the
// processor, to cover its memory.
inline constexpr int kStressIncompleteExitCode = 3;

// 0 for PASS, 1 for FAIL, kStressIncompleteExitCode for INCOMPLETE; 128 + signal for a run that
// `signal` cut short (0: none), whatever its verdict.
int StressExitCode(const StressSummary& summary, int signal);

// Returns the exit code: 0 for PASS, 1 for FAIL (or memory that cannot be sized), 3 for
// INCOMPLETE, 2 for a SIZE the machine cannot give or too many threads, 128 + the signal when a
// stop cut the run short (its summary printed first, whatever its verdict). `testSeam` changes the
// plan before the run (a planted fault, a pass limit); never set from the command line.
int RunStressMode(const StressRequest& request, const StressStreams& streams,
                  const StopSignal& stop, const std::function<void(StressPlan&)>& testSeam = {});

// The same on the standard streams; a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ends the run
// with its summary (one that came while the program started included), a second one at once, and
// so does one once the summary is out. The finished run is kept in the result history of the
// environment unless request.save is false.
int RunStressCommand(StressRequest request);
