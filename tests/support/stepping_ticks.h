#pragma once
// A tick source for the scope of one test: every reading is the previous one plus the next step of
// a fixed list (taken round and round), so each timed interval between two consecutive readings
// lasts exactly the step between them. A step of 0 makes an interval zero, 0xFFFFFFFF makes it
// -1 ms (a counter that went back).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/tick.h"

class SteppingTicks {
  public:
    explicit SteppingTicks(std::uint32_t stepMs)
        : SteppingTicks(std::vector<std::uint32_t>{stepMs}) {}
    explicit SteppingTicks(std::vector<std::uint32_t> stepsMs) {
        steps_ = std::move(stepsMs);
        readings_.store(0);
        platform::SetTickSource(&Read);
    }
    ~SteppingTicks() { platform::SetTickSource(nullptr); }
    SteppingTicks(const SteppingTicks&) = delete;
    SteppingTicks& operator=(const SteppingTicks&) = delete;

  private:
    // Reading n is 1000 plus the first n steps.
    static std::uint32_t Read() {
        const std::size_t n = readings_.fetch_add(1) + 1;
        std::uint32_t now = 1000;
        for (std::size_t i = 0; i < n; ++i) now += steps_[i % steps_.size()];
        return now;
    }
    static inline std::vector<std::uint32_t> steps_;
    static inline std::atomic<std::size_t> readings_{0};
};
