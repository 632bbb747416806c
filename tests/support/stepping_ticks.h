#pragma once
// A tick source for the scope of one test: every reading is the previous one plus a fixed step, so
// each timed interval between two consecutive readings lasts exactly that step. A step of 0 makes
// every interval zero, 0xFFFFFFFF makes it -1 ms (a counter that went back).
#include <atomic>
#include <cstdint>

#include "platform/tick.h"

class SteppingTicks {
public:
    explicit SteppingTicks(std::uint32_t stepMs, std::uint32_t startMs = 1000) {
        now_.store(startMs);
        step_.store(stepMs);
        platform::SetTickSource(&Read);
    }
    ~SteppingTicks() { platform::SetTickSource(nullptr); }
    SteppingTicks(const SteppingTicks&) = delete;
    SteppingTicks& operator=(const SteppingTicks&) = delete;

private:
    static std::uint32_t Read() { return now_.fetch_add(step_.load()) + step_.load(); }
    static inline std::atomic<std::uint32_t> now_{0};
    static inline std::atomic<std::uint32_t> step_{0};
};
