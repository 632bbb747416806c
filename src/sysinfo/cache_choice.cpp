/*
 * Chooses which pass of the L1 and L2 series stands for each cache, preferring the sizes the
 * processor reports. The topology is condensed to three sizes, which a caller may replace, and the
 * choosers match them against the block sizes of the series. Where no block matches, the decision
 * falls back to the measured figures.
 */
#include "sysinfo/cache_choice.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "platform/processor_report.h"

namespace {

using platform::CacheKind;

std::optional<ReportedCacheSizes> substitute;

// Elements are 8 bytes each; widening first keeps the product in 64 bits.
std::uint64_t BlockBytes(const ReadPassArguments& pass) {
    return std::uint64_t(pass.blockElements) * 8;
}

}  // namespace

ReportedCacheSizes ReportedSizesOf(const platform::CacheTopology& topology) {
    ReportedCacheSizes sizes;
    for (const platform::CacheInfo& c : topology.Of(1, CacheKind::Data))
        if (c.sizeBytes > sizes.l1Data) sizes.l1Data = c.sizeBytes;
    // L2 caches are compared by size per sharing processor, yet the full size is stored: 2 MiB for
    // one processor beats 4 MiB shared by four.
    double bestShare = 0;
    for (const platform::CacheInfo& c : topology.Of(2, CacheKind::Unified)) {
        const double share = double(c.sizeBytes) / double(c.sharedBy == 0 ? 1 : c.sharedBy);
        if (share > bestShare) {
            bestShare = share;
            sizes.l2 = c.sizeBytes;
        }
    }
    sizes.lastLevel = topology.LargestBytes();
    return sizes;
}

std::string KbyteText(std::uint64_t bytes) {
    return std::to_string(bytes / 1024) + " Kbyte";
}

CacheDecision ChooseL1(const ReportedCacheSizes& reported, const L1Figures& figures,
                       std::int32_t l2Speed) {
    std::ptrdiff_t chosen = -1;
    // The last fitting entry in series order wins. A reported size of 0 fits no block and leads to
    // the fallback.
    for (std::size_t i = 0; i < L1Series.size(); ++i)
        if (BlockBytes(L1Series[i]) <= reported.l1Data) chosen = std::ptrdiff_t(i);
    if (chosen < 0) return DecideL1(figures, l2Speed);
    return {std::int64_t(reported.l1Data / 1024), L1Series[std::size_t(chosen)].blockElements,
            figures[std::size_t(chosen)], figures[std::size_t(chosen)], true};
}

CacheDecision ChooseL2(const ReportedCacheSizes& reported, std::uint64_t l1DataBytes,
                       const L2Figures& figures) {
    const auto largestWithin = [&](std::uint64_t limit) {
        std::ptrdiff_t chosen = -1;
        for (std::size_t i = 0; i < L2Series.size(); ++i) {
            const std::uint64_t bytes = BlockBytes(L2Series[i]);
            if (bytes > l1DataBytes && bytes <= limit) chosen = std::ptrdiff_t(i);
        }
        return chosen;
    };
    // Half the cache is tried first, then all of it. With 32 KiB of L1 and 1 MiB of L2, blocks
    // over 32 KiB and up to 512 KiB come first, and up to 1 MiB only if none is found.
    std::ptrdiff_t chosen = largestWithin(reported.l2 / 2);
    if (chosen < 0) chosen = largestWithin(reported.l2);
    if (chosen < 0) return DecideL2(figures);
    const auto i = std::size_t(chosen);
    return {std::int64_t(reported.l2 / 1024), L2Series[i].blockElements * 8, figures[i], figures[i],
            true};
}

ReportedCacheSizes MachineReportedSizes() {
    return substitute ? *substitute : ReportedSizesOf(platform::MachineProcessorReport().caches);
}

// An empty optional brings back the processor's own report.
void SetMachineReportedSizes(std::optional<ReportedCacheSizes> sizes) {
    substitute = sizes;
}
