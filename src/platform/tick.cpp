#include "platform/tick.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace platform {
namespace {

std::uint32_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);  // wraps like a 32-bit tick counter
}

std::uint64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// Workers read the counter while a test may swap it, hence atomic.
std::atomic<TickSource> currentSource{&MonotonicMilliseconds};
std::atomic<NanosecondSource> nanosecondSource{&MonotonicNanoseconds};

}  // namespace

std::uint32_t GetTickCount() {
    return currentSource.load(std::memory_order_acquire)();
}

void SetTickSource(TickSource source) {
    currentSource.store(source != nullptr ? source : &MonotonicMilliseconds,
                        std::memory_order_release);
}

std::uint64_t GetNanoseconds() {
    return nanosecondSource.load(std::memory_order_acquire)();
}

void SetNanosecondSource(NanosecondSource source) {
    nanosecondSource.store(source != nullptr ? source : &MonotonicNanoseconds,
                           std::memory_order_release);
}

void Sleep(std::uint32_t milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000u),
                       static_cast<long>(milliseconds % 1000u) * 1000000L};
    // A signal handler must not shorten the sleep: carry on for what is left.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

}  // namespace platform
