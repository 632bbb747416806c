#pragma once
// Load-to-use latency by block size: a pointer chase through a random cycle over the block's cache
// lines, so that every load waits for the one before and no prefetcher can guess the next.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace sysinfo {

struct LatencyPoint {
    std::uint64_t bytes = 0;
    double nsPerLoad = 0;
};

inline constexpr std::uint64_t LatencyFirstBlock = 4 * 1024;
// The curve ends at four times the largest cache, but not beyond this: a virtual machine may report
// its host's whole last-level cache, and a chase over gigabytes takes far longer than a look.
inline constexpr std::uint64_t LatencyLastBlockCap = 256ull << 20;

// 4 KiB up to at least 4 x largestCache (and at least 16 MiB), four sizes per doubling
// (1, 1.25, 1.5 and 1.75 times a power of two, which is where cache sizes lie).
std::vector<std::uint64_t> LatencyBlockSizes(std::uint64_t largestCacheBytes);

// The memory the curve was measured in: the kernel may refuse huge pages, and then the large
// blocks time page-table walks too.
struct LatencyMemory {
    std::uint64_t blockBytes = 0;
    std::uint64_t hugePageBytes = 0;  // of blockBytes, backed by transparent huge pages
};

// Each size's figure is the median of three chases, each through a cycle of its own: one cycle
// whose lines happen to crowd a few cache sets, or one chase that another process interrupts,
// does not move the figure. Measures each size in order. Every point is handed to pointReady as
// soon as it is known. Stops before the next size once cancel is set and returns what it has.
// Allocates the largest block once and commits its pages before the first timing; says in
// *memory how much of it the kernel backed with huge pages.
std::vector<LatencyPoint> MeasureLatencyCurve(
    const std::vector<std::uint64_t>& sizes, const std::atomic<bool>& cancel,
    const std::function<void(const LatencyPoint&)>& pointReady = {},
    LatencyMemory* memory = nullptr);

}  // namespace sysinfo
