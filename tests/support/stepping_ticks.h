#pragma once
// A clock for the scope of one test: every reading is the previous one plus the next step of a
// fixed list (taken round and round), so each timed interval between two consecutive readings
// lasts exactly the step between them. For the tick counter a step of 0 makes an interval zero,
// 0xFFFFFFFF makes it -1 ms (a counter that went back).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/tick.h"

template <class Value, void (*Install)(Value (*)())>
class SteppingClock {
  public:
    explicit SteppingClock(Value step) : SteppingClock(std::vector<Value>{step}) {}
    explicit SteppingClock(std::vector<Value> steps) {
        steps_ = std::move(steps);
        readings_.store(0);
        Install(&Read);
    }
    ~SteppingClock() { Install(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

  private:
    // Reading n is 1000 plus the first n steps.
    static Value Read() {
        const std::size_t n = readings_.fetch_add(1) + 1;
        Value now = 1000;
        for (std::size_t i = 0; i < n; ++i) now += steps_[i % steps_.size()];
        return now;
    }
    static inline std::vector<Value> steps_;
    static inline std::atomic<std::size_t> readings_{0};
};

using SteppingTicks = SteppingClock<std::uint32_t, &platform::SetTickSource>;
using SteppingNanoseconds = SteppingClock<std::uint64_t, &platform::SetNanosecondSource>;
