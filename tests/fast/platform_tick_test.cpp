/*
 * Checks the 32-bit millisecond counter, differences taken across its wrap, and a sleep that must
 * last its full time even when a signal cuts it short. The tick source is swapped for a fixed one
 * and then reset, since the timed part needs the real clock.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/tick.h"

namespace {

std::uint32_t FixedTick() {
    return 0xFFFFFFF0u;
}

TEST(Tick, ReplaceableSourceAndWrappingDifference) {
    platform::SetTickSource(&FixedTick);
    const std::uint32_t start = platform::GetTickCount();
    platform::SetTickSource(nullptr);
    EXPECT_EQ(start, 0xFFFFFFF0u);
    // The start is 16 ticks before the wrap and the end 16 after it, so the difference is 32.
    EXPECT_EQ(platform::TickDifference(start, 0x10u), 0x20);  // across the 2^32 wrap

    const std::uint32_t before = platform::GetTickCount();
    platform::Sleep(20);
    const std::int32_t elapsed = platform::TickDifference(before, platform::GetTickCount());
    EXPECT_GE(elapsed, 20);
    EXPECT_LT(elapsed, 5000);
}

std::atomic<int> interruptions{0};
void CountInterruption(int) {
    interruptions.fetch_add(1);
}

TEST(Tick, SleepLastsItsTimeWhenASignalInterruptsIt) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = &CountInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: nanosleep returns EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    interruptions = 0;

    // The signal is aimed at this thread; one sent to the process could be handled by the
    // interrupter and leave the sleep undisturbed.
    const pthread_t sleeper = pthread_self();
    std::thread interrupter([sleeper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pthread_kill(sleeper, SIGUSR1);
    });
    const auto start = std::chrono::steady_clock::now();
    platform::Sleep(120);
    const auto slept = std::chrono::steady_clock::now() - start;
    // Joining first ensures the signal has been sent before the old action returns; the default
    // action for SIGUSR1 would end the process.
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_EQ(interruptions.load(), 1);
    EXPECT_GE(slept, std::chrono::milliseconds(120));
}

}  // namespace
