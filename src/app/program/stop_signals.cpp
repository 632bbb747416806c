#include "app/program/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

constexpr char kClearLine[] = "\r\033[K";  // carriage return, erase to the end of the line
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// All a signal handler may look at.
std::atomic<int> liveLineOn{-1};
std::atomic<std::atomic<bool>*> modeRequested{nullptr};
std::atomic<std::atomic<int>*> modeNumber{nullptr};
std::atomic<bool> interruptedSaid{false};
std::atomic<bool> holding{false};  // the mode is not known yet: the first signal is kept
std::atomic<int> held{0};          // the signal kept, 0 for none
static_assert(std::atomic<int>::is_always_lock_free &&
              std::atomic<std::atomic<bool>*>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

// Which stop signals the program was started with ignored; looked at once, before any handler of
// ours stands in their place.
bool ignoredAtStart[std::size(kStopSignals)] = {};
bool startLookedAt = false;

void LookAtStart() {
    if (startLookedAt) return;
    startLookedAt = true;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        struct sigaction inherited {};
        ignoredAtStart[i] =
            sigaction(kStopSignals[i], nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN;
    }
}

// `handler` for every stop signal that was not ignored at start.
void Install(void (*handler)(int)) {
    LookAtStart();
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (!ignoredAtStart[i]) sigaction(kStopSignals[i], &action, nullptr);
    }
}

void WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        size -= std::size_t(written);
    }
}

// Once, however many signals come: a second one while the mode winds down ends the process
// without saying it again.
void SayInterruptedNow() {
    if (interruptedSaid.exchange(true)) return;
    WriteAll(STDERR_FILENO, program_invocation_short_name,
             std::strlen(program_invocation_short_name));
    constexpr char said[] = ": interrupted\n";
    WriteAll(STDERR_FILENO, said, sizeof said - 1);
}

extern "C" void OnStopSignal(int signal) {
    std::atomic<bool>* requested = modeRequested.load();
    if (requested != nullptr && !requested->load()) {
        modeNumber.load()->store(signal);
        requested->store(true);
        return;
    }
    if (requested == nullptr && holding.load()) {
        int none = 0;
        if (held.compare_exchange_strong(none, signal)) return;
    }
    const int fd = liveLineOn.load();
    if (fd >= 0) WriteAll(fd, kClearLine, sizeof kClearLine - 1);
    SayInterruptedNow();
    _exit(InterruptedExitCode(signal));
}

}  // namespace

void HoldStopSignals() {
    holding.store(true);
    Install(OnStopSignal);
}

void EndOnStopSignals() {
    Install(OnStopSignal);
    holding.store(false);
    if (const int signal = held.exchange(0); signal != 0) raise(signal);
}

void ReleaseStopSignals() {
    Install(SIG_DFL);
    holding.store(false);
    if (const int signal = held.exchange(0); signal != 0) raise(signal);
}

void NoteLiveLine(int fd) {
    liveLineOn.store(fd);
}

StopSignalsToMode::StopSignalsToMode(std::atomic<bool>& requested, std::atomic<int>& number) {
    modeNumber.store(&number);
    modeRequested.store(&requested);
    holding.store(false);
    if (const int signal = held.exchange(0); signal != 0) {
        number.store(signal);
        requested.store(true);
    }
}

StopSignalsToMode::~StopSignalsToMode() {
    EndOnStopSignalsFromNowOn();
}

void EndOnStopSignalsFromNowOn() {
    // The number's pointer stays: a handler that read the flag's just before is still using it.
    modeRequested.store(nullptr);
}

void SayInterrupted() {
    SayInterruptedNow();
}
