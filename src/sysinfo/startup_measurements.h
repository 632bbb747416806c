#pragma once
// The start-up measurements in their order: the two series of read passes, the cache sizes and
// speeds chosen from them, and the memory figures over a block beyond the last-level cache.
#include <cstdint>
#include <functional>

#include "sysinfo/cache_choice.h"
#include "sysinfo/cache_decisions.h"

struct StartupMeasurements {
    L2Figures l2Figures{};
    L1Figures l1Figures{};
    CacheDecision l2;  // shown: the reported size where there is one
    CacheDecision l1;
    CacheDecision timedL2;  // the timing's own decisions
    CacheDecision timedL1;
    std::int32_t memRead = 0;   // MiB/s
    std::int32_t memWrite = 0;  // millions of bytes/s
    std::uint64_t memoryBlockBytes = 0;
};

// afterPass runs after each of the 23 timed passes, outside their timed intervals.
StartupMeasurements MeasureStartupFigures(const ReportedCacheSizes& reported,
                                          const std::function<void()>& afterPass);
