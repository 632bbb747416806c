#pragma once
// What a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) does in every mode that prints: the live
// line standing on the terminal is cleared, "interrupted" is said on standard error and the
// process ends with 128 + the signal's number. A mode that ends its work itself (the stress run
// prints what it verified) takes the first signal instead; a second one ends the process at once.
// A signal the program was started with ignored (nohup's SIGHUP, SIGINT and SIGQUIT of a job a
// script started in the background) stays ignored throughout.
#include <atomic>

// Before anything slow happens at start-up (before main): a stop signal is kept until the mode is
// known, so that one that comes early is handled as a later one would be.
void HoldStopSignals();

// Installs the handlers; once, when the mode is known. A signal kept since start-up ends the
// process now.
void EndOnStopSignals();

// For the window, which ends as the system ends a program: the default actions back, and a signal
// kept since start-up takes its default action now.
void ReleaseStopSignals();

// The descriptor a live line stands on, -1 for none: the line is cleared before "interrupted".
void NoteLiveLine(int fd);

// While one exists, the first stop signal sets `number` and then `requested`, and the process goes
// on; the mode ends its work, says so by SayInterrupted and leaves with InterruptedExitCode. A
// signal kept since start-up is its first.
class StopSignalsToMode {
  public:
    StopSignalsToMode(std::atomic<bool>& requested, std::atomic<int>& number);
    ~StopSignalsToMode();
    StopSignalsToMode(const StopSignalsToMode&) = delete;
    StopSignalsToMode& operator=(const StopSignalsToMode&) = delete;
};

// For a mode whose work is over and said: from now on a stop signal ends the process at once, as
// in every other mode, whatever it is still writing (a fifo that nobody reads waits for ever).
void EndOnStopSignalsFromNowOn();

// The exit code of every run a signal ended.
inline int InterruptedExitCode(int signal) {
    return 128 + signal;
}

// For a mode that ended itself after a signal: "interrupted" on standard error.
void SayInterrupted();
