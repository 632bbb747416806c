#pragma once
// A rate figure from an amount and a tick-counter interval.
#include <cstdint>

// amountPerSecondAtOneMs div elapsedMs, truncating. An interval that is not positive (the work
// ended within one tick of the counter, or the counter went back) is read as 1 ms: the work took
// less than a tick, so the figure for 1 ms is the lowest rate consistent with the reading. It is
// never negative for a non-negative amount, and nothing is divided by zero.
inline std::int32_t RateFigure(std::int32_t amountPerSecondAtOneMs, std::int32_t elapsedMs) {
    return elapsedMs > 0 ? amountPerSecondAtOneMs / elapsedMs : amountPerSecondAtOneMs;
}
