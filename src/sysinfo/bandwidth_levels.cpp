/*
 * Turns bandwidth points into one peak read figure per cache level and one for memory. The
 * reported caches are first reduced to one per level, and their sizes then serve both to pick the
 * blocks to time and to sort the timed points into levels. The report's path times small blocks
 * for the levels and a flushed block for memory, while a full curve can supply memory's figure
 * from its own large blocks.
 */
#include "sysinfo/bandwidth_levels.h"

#include <algorithm>

#include "platform/cache_flush.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"

namespace sysinfo {
namespace {

// Picks the fastest point with above < block <= upTo. With no such point atBlock stays 0, which
// callers test to leave the level out; on a tie the earlier point stays.
LevelBandwidth Best(const std::vector<BandwidthPoint>& curve, std::string name, std::uint64_t size,
                    std::uint64_t above, std::uint64_t upTo) {
    LevelBandwidth best{std::move(name), size, 0, 0};
    for (const auto& p : curve) {
        if (p.bytes <= above || p.bytes > upTo || p.readBytesPerSecond <= best.readBytesPerSecond)
            continue;
        best.readBytesPerSecond = p.readBytesPerSecond;
        best.atBlock = p.bytes;
    }
    return best;
}

}  // namespace

std::vector<platform::CacheInfo> DataCacheLevels(const platform::CacheTopology& caches) {
    std::vector<platform::CacheInfo> levels;
    for (const auto& cache : caches.caches) {
        if (cache.kind == platform::CacheKind::Instruction || cache.sizeBytes == 0) continue;
        // One entry is kept per level, so a second cache of the same level replaces it only when
        // larger: L2 caches of 2 MiB and 4 MiB leave the 4 MiB one.
        auto same = std::find_if(levels.begin(), levels.end(),
                                 [&](const auto& c) { return c.level == cache.level; });
        if (same == levels.end())
            levels.push_back(cache);
        else if (cache.sizeBytes > same->sizeBytes)
            *same = cache;
    }
    // PeakReadByLevel relies on this order: it takes the last entry as the largest cache and each
    // entry's predecessor as its lower bound.
    std::sort(levels.begin(), levels.end(),
              [](const auto& a, const auto& b) { return a.level < b.level; });
    return levels;
}

std::vector<LevelBandwidth> PeakReadByLevel(const std::vector<BandwidthPoint>& curve,
                                            const platform::CacheTopology& caches) {
    std::vector<LevelBandwidth> peaks;
    const auto levels = DataCacheLevels(caches);
    // Memory from four times the largest cache, or from the largest block the curves measure
    // where a virtual machine reports its host's whole cache.
    // Nothing reported: beyond any cache sold today.
    const std::uint64_t memoryFrom =
        levels.empty() ? (64ull << 20) : std::min(4 * levels.back().sizeBytes, LatencyLastBlockCap);
    // Each level's range starts above the size of the level before it. With 32 KiB and 1 MiB
    // levels, the second takes blocks over 32 KiB and up to 768 KiB, and ranges stop short of
    // memoryFrom so that no point counts for both a cache and memory.
    std::uint64_t below = 0;
    for (const auto& cache : levels) {
        const std::string name = CacheName(cache);
        // A block that fits in the level with room for the stack and the code beside it.
        LevelBandwidth peak = Best(curve, name, cache.sizeBytes, below,
                                   std::min(cache.sizeBytes * 3 / 4, memoryFrom - 1));
        if (peak.atBlock != 0) peaks.push_back(peak);
        below = cache.sizeBytes;
    }
    // The lower bound is exclusive, hence the minus one: a block of exactly memoryFrom counts as
    // memory.
    LevelBandwidth memory = Best(curve, "memory", 0, memoryFrom - 1, ~0ull);
    if (memory.atBlock != 0) peaks.push_back(memory);
    return peaks;
}

std::vector<std::uint64_t> ReadPeakSizes(const platform::CacheTopology& caches,
                                         std::uint64_t blockBytes) {
    std::vector<std::uint64_t> sizes;
    for (const auto& cache : DataCacheLevels(caches)) {
        sizes.push_back(std::min(cache.sizeBytes / 4, blockBytes));
        sizes.push_back(std::min(cache.sizeBytes / 2, blockBytes));
    }
    // Clamping and neighbouring levels can yield equal sizes, and unique drops only adjacent ones.
    // With a 16 MiB block, a 64 MiB level gives 16 MiB twice and is timed once.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::optional<LevelBandwidth> FlushedMemoryRead(const void* block, std::uint64_t bytes,
                                                VectorWidth width) {
    if (!platform::MachineCacheFlush().Possible()) return std::nullopt;
    BandwidthOptions options;
    options.width = width;
    options.readOnly = true;
    options.readBlock = block;
    options.flushBeforeRead = true;
    const std::atomic<bool> cancel{false};
    // A single size gives at most one point; the curve is empty when the measurement could not be
    // set up.
    const auto curve = MeasureBandwidthCurve({bytes}, options, cancel);
    if (curve.empty()) return std::nullopt;
    return LevelBandwidth{"memory", 0, curve.front().readBytesPerSecond, curve.front().bytes, true};
}

std::vector<LevelBandwidth> MeasureReadPeaks(const platform::CacheTopology& caches,
                                             const void* block, std::uint64_t blockBytes) {
    BandwidthOptions options;
    options.readOnly = true;
    options.readBlock = block;
    const std::atomic<bool> cancel{false};
    std::vector<LevelBandwidth> peaks = PeakReadByLevel(
        MeasureBandwidthCurve(ReadPeakSizes(caches, blockBytes), options, cancel), caches);
    // The levels' blocks all lie inside the caches, so memory's figure is the flushed block's,
    // timed as the levels' are.
    if (auto memory = FlushedMemoryRead(block, blockBytes, options.width)) peaks.push_back(*memory);
    return peaks;
}

}  // namespace sysinfo
