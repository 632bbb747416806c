#pragma once
// The start-up measurements in their order: the two series of read passes, the cache sizes and
// speeds chosen from them, and the memory figures.
#include <cstdint>
#include <functional>

#include "sysinfo/cache_choice.h"
#include "sysinfo/cache_decisions.h"
#include "sysinfo/memory_speeds.h"

struct StartupMeasurements {
    L2Figures l2Figures{};
    L1Figures l1Figures{};
    CacheDecision l2;  // shown: the reported size where there is one
    CacheDecision l1;
    CacheDecision timedL2;  // the timing's own decisions
    CacheDecision timedL1;
    MemorySpeeds memory;
};

// afterPass runs after each of the 23 timed passes, outside their timed intervals. `memory` takes
// the memory figures after the passes; a benchmark may measure them another way.
StartupMeasurements MeasureStartupFigures(
    const ReportedCacheSizes& reported, const std::function<void()>& afterPass,
    const std::function<MemorySpeeds()>& memory = MeasureMemorySpeeds);
