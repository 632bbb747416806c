#pragma once
// Processes window messages until a condition holds or a generous deadline passes. For tests
// that wait on timers, threads or repaints without asserting on how quickly they come.
#include <chrono>
#include <functional>
#include <thread>

#include "toolkit/application.h"

inline bool ProcessMessagesUntil(const std::function<bool()>& done,
                                 std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Processes window messages for a while, for tests that check that something does not happen.
inline void ProcessMessagesFor(std::chrono::milliseconds duration) {
    ProcessMessagesUntil([] { return false; }, duration);
}
