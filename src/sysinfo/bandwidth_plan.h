#pragma once
// How this machine runs the bandwidth curve, the same for --bandwidth and the memory window: the
// block sizes that fit in its memory and where stores start to bypass the caches.
#include <cstdint>
#include <vector>

#include "platform/cache_topology.h"
#include "sysinfo/bandwidth_curve.h"

namespace sysinfo {

struct BandwidthPlan {
    std::vector<std::uint64_t> sizes;
    BandwidthOptions options;
};

// The latency curve's sizes up to those whose blocks (two per thread) fit in half of the
// available memory; stores bypass the caches from the largest reported one up.
BandwidthPlan MachineBandwidthPlan(const platform::CacheTopology& caches, unsigned threads);

}  // namespace sysinfo
