#pragma once
// What a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) does in every mode that prints: the live
// line standing on the terminal is cleared, "interrupted" is said on standard error and the
// process ends with 128 + the signal's number. A mode that ends its work itself (the stress run
// prints what it verified) takes the first signal instead; a second one ends the process at once.
#include <atomic>

// Installs the handlers; once, when the mode is known.
void EndOnStopSignals();

// The descriptor a live line stands on, -1 for none: the line is cleared before "interrupted".
void NoteLiveLine(int fd);

// While one exists, the first stop signal sets `number` and then `requested`, and the process goes
// on; the mode ends its work, says so by SayInterrupted and leaves with InterruptedExitCode.
class StopSignalsToMode {
  public:
    StopSignalsToMode(std::atomic<bool>& requested, std::atomic<int>& number);
    ~StopSignalsToMode();
    StopSignalsToMode(const StopSignalsToMode&) = delete;
    StopSignalsToMode& operator=(const StopSignalsToMode&) = delete;
};

// The exit code of every run a signal ended.
inline int InterruptedExitCode(int signal) {
    return 128 + signal;
}

// For a mode that ended itself after a signal: "interrupted" on standard error.
void SayInterrupted();
