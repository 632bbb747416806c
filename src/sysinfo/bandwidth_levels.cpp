#include "sysinfo/bandwidth_levels.h"

#include <algorithm>

#include "platform/memory_status.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"

namespace sysinfo {
namespace {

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
        auto same = std::find_if(levels.begin(), levels.end(),
                                 [&](const auto& c) { return c.level == cache.level; });
        if (same == levels.end())
            levels.push_back(cache);
        else if (cache.sizeBytes > same->sizeBytes)
            *same = cache;
    }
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
    std::uint64_t below = 0;
    for (const auto& cache : levels) {
        const std::string name = CacheName(cache);
        // A block that fits in the level with room for the stack and the code beside it.
        LevelBandwidth peak = Best(curve, name, cache.sizeBytes, below,
                                   std::min(cache.sizeBytes * 3 / 4, memoryFrom - 1));
        if (peak.atBlock != 0) peaks.push_back(peak);
        below = cache.sizeBytes;
    }
    LevelBandwidth memory = Best(curve, "memory", 0, memoryFrom - 1, ~0ull);
    if (memory.atBlock != 0) peaks.push_back(memory);
    return peaks;
}

std::vector<std::uint64_t> ReadPeakSizes(const platform::CacheTopology& caches) {
    std::vector<std::uint64_t> sizes;
    std::uint64_t largest = 0;
    for (const auto& cache : DataCacheLevels(caches)) {
        sizes.push_back(cache.sizeBytes / 4);
        sizes.push_back(cache.sizeBytes / 2);
        largest = cache.sizeBytes;
    }
    sizes.push_back(std::min(std::max(4 * largest, std::uint64_t{64} << 20), LatencyLastBlockCap));
    // A reported cache of gigabytes (a virtual machine's host's) is not read in blocks beyond the
    // memory block, nor in blocks that would push the machine into swap.
    const platform::MemoryStatus memory = platform::GlobalMemoryStatus();
    std::erase_if(sizes, [&](std::uint64_t bytes) {
        return bytes > LatencyLastBlockCap ||
               (memory.availPhysRead && bytes > memory.availPhys / 2);
    });
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::vector<LevelBandwidth> MeasureReadPeaks(const platform::CacheTopology& caches) {
    BandwidthOptions options;
    options.readOnly = true;
    const std::atomic<bool> cancel{false};
    return PeakReadByLevel(MeasureBandwidthCurve(ReadPeakSizes(caches), options, cancel), caches);
}

}  // namespace sysinfo
