#include "sysinfo/bandwidth_plan.h"

#include <algorithm>

#include "platform/memory_status.h"
#include "sysinfo/latency_curve.h"

namespace sysinfo {

std::uint64_t TryStreamingFrom(const platform::CacheTopology& caches) {
    unsigned lastLevel = 0;
    for (const auto& cache : caches.caches)
        if (cache.kind != platform::CacheKind::Instruction && cache.sizeBytes != 0)
            lastLevel = std::max(lastLevel, cache.level);
    std::uint64_t from = 0;
    for (const auto& cache : caches.caches)
        if (cache.kind != platform::CacheKind::Instruction && cache.level < lastLevel)
            from = std::max(from, cache.sizeBytes);
    return from;
}

BandwidthPlan MachineBandwidthPlan(const platform::CacheTopology& caches, unsigned threads) {
    BandwidthPlan plan;
    plan.options.threads = threads;
    plan.options.tryStreamingFromBytes = TryStreamingFrom(caches);
    plan.sizes = LatencyBlockSizes(caches.LargestBytes());
    // Each thread holds two blocks of the largest size.
    const platform::MemoryStatus memory = platform::GlobalMemoryStatus();
    if (memory.availPhysRead)
        while (plan.sizes.size() > 1 && 2ull * threads * plan.sizes.back() > memory.availPhys / 2) plan.sizes.pop_back();
    return plan;
}

}  // namespace sysinfo
