#include "sysinfo/bandwidth_plan.h"

#include <algorithm>

#include "platform/memory_status.h"
#include "sysinfo/bandwidth_levels.h"
#include "sysinfo/latency_curve.h"

namespace sysinfo {

std::uint64_t TryStreamingFrom(const platform::CacheTopology& caches) {
    // The largest cache of a level below the last: on a hybrid, the efficient cores' larger L2.
    const std::vector<platform::CacheInfo> levels = DataCacheLevels(caches);
    std::uint64_t from = 0;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) from = std::max(from, levels[i].sizeBytes);
    return from;
}

BandwidthPlan MachineBandwidthPlan(const platform::CacheTopology& caches, unsigned threads) {
    BandwidthPlan plan;
    plan.options.threads = threads;
    plan.options.tryStreamingFromBytes = TryStreamingFrom(caches);
    plan.sizes = LatencyBlockSizes(caches.LargestBytes());
    // Each thread holds two blocks of the largest size.
    const platform::MemoryStatus memory = platform::GlobalMemoryStatus();
    if (memory.availPhys)
        while (plan.sizes.size() > 1 && 2ull * threads * plan.sizes.back() > *memory.availPhys / 2)
            plan.sizes.pop_back();
    return plan;
}

}  // namespace sysinfo
