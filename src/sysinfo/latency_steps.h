#pragma once
// Where the latency curve climbs from one level to the next: each climb is a cache running out.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cache_topology.h"
#include "sysinfo/latency_curve.h"

namespace sysinfo {

struct LatencyStep {
    std::uint64_t bytes =
        0;  // where the cache runs out: the climb's middle, or 2.5 times the lower level
    double fromNs = 0;  // the lower level
    double toNs = 0;    // the level the curve climbs to
};

// points ascending by size. A level is a run of at least three points within 15% of its median; a
// climb of at least half from one level to the next is a step. Single outliers are ignored.
std::vector<LatencyStep> DetectLatencySteps(const std::vector<LatencyPoint>& points);

// The reported data or unified cache a step marks the end of: the one whose size lies within a
// quarter of the step's position (the nearest on a logarithmic scale when several do); nullptr
// when none does.
const platform::CacheInfo* CacheAtStep(const LatencyStep& step,
                                       const platform::CacheTopology& caches);

// "L1d", "L1i", "L2", "L3".
std::string CacheName(const platform::CacheInfo& cache);

}  // namespace sysinfo
