#include "app/program/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char kClearLine[] = "\r\033[K";  // carriage return, erase to the end of the line
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// All a signal handler may look at.
std::atomic<int> liveLineOn{-1};
std::atomic<std::atomic<bool>*> modeRequested{nullptr};
std::atomic<std::atomic<int>*> modeNumber{nullptr};
std::atomic<bool> interruptedSaid{false};
static_assert(std::atomic<int>::is_always_lock_free &&
              std::atomic<std::atomic<bool>*>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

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
    const int fd = liveLineOn.load();
    if (fd >= 0) WriteAll(fd, kClearLine, sizeof kClearLine - 1);
    SayInterruptedNow();
    _exit(InterruptedExitCode(signal));
}

}  // namespace

void EndOnStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

void NoteLiveLine(int fd) {
    liveLineOn.store(fd);
}

StopSignalsToMode::StopSignalsToMode(std::atomic<bool>& requested, std::atomic<int>& number) {
    modeNumber.store(&number);
    modeRequested.store(&requested);
}

StopSignalsToMode::~StopSignalsToMode() {
    modeRequested.store(nullptr);
    modeNumber.store(nullptr);
}

void SayInterrupted() {
    SayInterruptedNow();
}
