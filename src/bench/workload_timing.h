#pragma once
// The frame every workload shares: read the tick counter, do the work, return the elapsed
// milliseconds (modulo 2^32, as a signed number).
#include <cstdint>

#include "platform/tick.h"

template <class Work>
std::int32_t TimeWorkload(Work&& work) {
    const std::uint32_t start = platform::GetTickCount();
    work();
    return platform::TickDifference(start, platform::GetTickCount());
}
