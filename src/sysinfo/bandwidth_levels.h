#pragma once
// The peak read bandwidth of each reported cache level and of memory, read off a bandwidth curve:
// the best point whose block fits in that level (and not in the one below), and for memory the
// best point at four times the largest cache or beyond.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cache_topology.h"
#include "sysinfo/bandwidth_curve.h"

namespace sysinfo {

struct LevelBandwidth {
    std::string level;        // "L1d", "L2", "L3", "memory"
    std::uint64_t bytes = 0;  // the level's size; 0 for memory
    double readBytesPerSecond = 0;
    std::uint64_t atBlock = 0;  // the block it was measured with
};

// Levels without a point inside them are left out.
std::vector<LevelBandwidth> PeakReadByLevel(const std::vector<BandwidthPoint>& curve,
                                            const platform::CacheTopology& caches);

// The largest data or unified cache of each level, ascending (a hybrid processor's performance
// cores have the larger ones).
std::vector<platform::CacheInfo> DataCacheLevels(const platform::CacheTopology& caches);

// The few blocks the report reads: a quarter and a half of each level, and one memory block past
// the largest cache (four times it, at least 64 MiB, at most LatencyLastBlockCap); the memory
// block is left out when half the available memory cannot hold it.
std::vector<std::uint64_t> ReadPeakSizes(const platform::CacheTopology& caches);

// One thread reading those blocks, each level's peak as PeakReadByLevel finds it.
std::vector<LevelBandwidth> MeasureReadPeaks(const platform::CacheTopology& caches);

}  // namespace sysinfo
