#pragma once
// How this machine runs the bandwidth curve, the same for --bandwidth, the memory window and the
// bench program: the block sizes that fit in its memory and where stores that bypass the caches
// are tried.
#include <cstdint>
#include <vector>

#include "platform/cache_topology.h"
#include "sysinfo/bandwidth_curve.h"

namespace sysinfo {

struct BandwidthPlan {
    std::vector<std::uint64_t> sizes;
    BandwidthOptions options;
};

// Where both kinds of stores are timed: from the largest data or unified cache of a level below
// the last one (a block inside a core's own caches is always faster with plain stores), at every
// size when one level or none is reported. Not from the last level's size: a virtual machine
// reports its host's whole cache, of which it has a share only.
std::uint64_t TryStreamingFrom(const platform::CacheTopology& caches);

// The latency curve's sizes up to those whose blocks (two per thread) fit in half of the
// available memory, stores tried both ways from TryStreamingFrom.
BandwidthPlan MachineBandwidthPlan(const platform::CacheTopology& caches, unsigned threads);

}  // namespace sysinfo
