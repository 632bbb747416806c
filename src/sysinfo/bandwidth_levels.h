#pragma once
// The peak read bandwidth of each reported cache level and of memory, read off a bandwidth curve:
// the best point whose block fits in that level (and not in the one below), and for memory the
// best point at four times the largest cache or beyond.
#include <cstdint>
#include <optional>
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
    // Read from a block flushed from every cache level before each pass (memory's figure in the
    // report), not from one larger than the caches.
    bool flushed = false;
};

// Levels without a point inside them are left out.
std::vector<LevelBandwidth> PeakReadByLevel(const std::vector<BandwidthPoint>& curve,
                                            const platform::CacheTopology& caches);

// The largest data or unified cache of each level, ascending (a hybrid processor's performance
// cores have the larger ones).
std::vector<platform::CacheInfo> DataCacheLevels(const platform::CacheTopology& caches);

// The report reads the first 16 MiB of the work buffer, committed at start, and no block of its
// own.
inline constexpr std::uint64_t ReadPeakBlockBytes = 16ull << 20;

// The few blocks the report reads for the cache levels: a quarter and a half of each level, none
// larger than blockBytes (a level larger than that is read over the whole block, which still lies
// inside it).
std::vector<std::uint64_t> ReadPeakSizes(const platform::CacheTopology& caches,
                                         std::uint64_t blockBytes);

// Memory's read figure without a block past the caches: the block read as the curve reads it
// (one thread, the best of a few runs of passes), each pass after the block was flushed from
// every cache level, the flushes left out of the timed runs. Nothing where the processor has no
// flush instruction.
std::optional<LevelBandwidth> FlushedMemoryRead(const void* block, std::uint64_t bytes,
                                                VectorWidth width);

// One thread reading those blocks from `block` (64-byte aligned), each level's peak as
// PeakReadByLevel finds it, and memory's from the flushed block (none without a flush
// instruction).
std::vector<LevelBandwidth> MeasureReadPeaks(const platform::CacheTopology& caches,
                                             const void* block, std::uint64_t blockBytes);

}  // namespace sysinfo
