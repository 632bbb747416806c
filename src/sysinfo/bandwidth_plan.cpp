#include "sysinfo/bandwidth_plan.h"

#include <algorithm>

#include "platform/memory_status.h"
#include "sysinfo/latency_curve.h"

namespace sysinfo {

BandwidthPlan MachineBandwidthPlan(const platform::CacheTopology& caches, unsigned threads) {
    BandwidthPlan plan;
    plan.options.threads = threads;
    // Past the largest cache, stores that bypass it are what memset and memcpy use there too.
    plan.options.streamingFromBytes = std::min(caches.LargestBytes(), LatencyLastBlockCap);
    plan.sizes = LatencyBlockSizes(caches.LargestBytes());
    // Each thread holds two blocks of the largest size.
    const platform::MemoryStatus memory = platform::GlobalMemoryStatus();
    if (memory.availPhysRead)
        while (plan.sizes.size() > 1 && 2ull * threads * plan.sizes.back() > memory.availPhys / 2) plan.sizes.pop_back();
    return plan;
}

}  // namespace sysinfo
