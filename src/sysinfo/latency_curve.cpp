#include "sysinfo/latency_curve.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>

#include "platform/huge_pages.h"

namespace sysinfo {
namespace {

constexpr std::uint64_t LineBytes = 64;
constexpr std::uint64_t HugePage = 2ull << 20;

struct Line {
    Line* next;
    char pad[LineBytes - sizeof(Line*)];
};
static_assert(sizeof(Line) == LineBytes);

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Huge pages where the kernel grants them: with 4 KiB pages the large blocks would time page-table
// walks as much as memory.
std::unique_ptr<Line[], FreeDeleter> CommittedLines(std::uint64_t bytes) {
    const std::uint64_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    auto* memory = static_cast<Line*>(std::aligned_alloc(HugePage, rounded));
    if (memory == nullptr) return nullptr;
    madvise(memory, rounded, MADV_HUGEPAGE);
    std::memset(static_cast<void*>(memory), 0, rounded);  // commit every page before any timing
    return std::unique_ptr<Line[], FreeDeleter>(memory);
}

// Sattolo's shuffle gives one cycle through all lines, so the chase visits every line.
Line* LinkRandomCycle(Line* lines, std::uint64_t count, std::mt19937_64& random) {
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    for (std::uint64_t i = count - 1; i > 0; --i) {
        std::uniform_int_distribution<std::uint64_t> pick(0, i - 1);
        std::swap(order[i], order[pick(random)]);
    }
    for (std::uint64_t i = 0; i < count; ++i) lines[order[i]].next = &lines[order[(i + 1) % count]];
    return &lines[order[0]];
}

Line* Chase(Line* p, std::uint64_t loads) {
    for (std::uint64_t i = 0; i < loads; i += 8) {
        p = p->next;
        p = p->next;
        p = p->next;
        p = p->next;
        p = p->next;
        p = p->next;
        p = p->next;
        p = p->next;
    }
    asm volatile("" : "+r"(p));
    return p;
}

double TimedNs(Line*& p, std::uint64_t loads) {
    const auto start = std::chrono::steady_clock::now();
    p = Chase(p, loads);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

double NsPerLoad(Line* start, std::uint64_t lineCount) {
    Line* p = start;
    // Bring the block into the caches it fits in: twice round the cycle, or a while for large ones.
    p = Chase(p, std::min<std::uint64_t>(2 * lineCount, 1u << 16) / 8 * 8 + 8);
    // Short runs, the least of them: a run into which another process was scheduled (and emptied
    // the caches) is simply slower than the rest.
    constexpr std::uint64_t probeLoads = 1u << 12;
    const double probeNs = TimedNs(p, probeLoads) / probeLoads;
    constexpr double runNs = 5e5;
    const std::uint64_t loads =
        std::clamp<std::uint64_t>(static_cast<std::uint64_t>(runNs / std::max(probeNs, 0.1)),
                                  1u << 10, 1u << 22) /
        8 * 8;
    // Five here, and three chases a size: fifteen runs in all.
    double best = TimedNs(p, loads);
    for (int run = 1; run < 5; ++run) best = std::min(best, TimedNs(p, loads));
    return best / static_cast<double>(loads);
}

}  // namespace

std::vector<std::uint64_t> LatencyBlockSizes(std::uint64_t largestCacheBytes) {
    const std::uint64_t last =
        std::min(std::max<std::uint64_t>(4 * largestCacheBytes, 16ull << 20), LatencyLastBlockCap);
    std::vector<std::uint64_t> sizes;
    for (std::uint64_t power = LatencyFirstBlock;; power *= 2)
        for (std::uint64_t quarter = 4; quarter < 8; ++quarter) {
            const std::uint64_t size = power * quarter / 4;
            sizes.push_back(size);
            if (size >= last) return sizes;
        }
}

std::vector<LatencyPoint> MeasureLatencyCurve(
    const std::vector<std::uint64_t>& sizes, const std::atomic<bool>& cancel,
    const std::function<void(const LatencyPoint&)>& pointReady, LatencyMemory* memory) {
    std::vector<LatencyPoint> curve;
    if (sizes.empty()) return curve;
    const std::uint64_t largest = *std::max_element(sizes.begin(), sizes.end());
    const auto lines = CommittedLines(largest);
    if (lines == nullptr) return curve;
    if (memory != nullptr) *memory = {largest, platform::HugePageBytesOf(lines.get(), largest)};
    std::mt19937_64 random(0x5EED);
    for (const std::uint64_t bytes : sizes) {
        const std::uint64_t count = std::max<std::uint64_t>(bytes / LineBytes, 2);
        double chases[3];
        for (double& ns : chases) {
            if (cancel.load(std::memory_order_relaxed)) return curve;
            ns = NsPerLoad(LinkRandomCycle(lines.get(), count, random), count);
        }
        std::sort(std::begin(chases), std::end(chases));
        const LatencyPoint point{bytes, chases[1]};
        curve.push_back(point);
        if (pointReady) pointReady(point);
    }
    return curve;
}

}  // namespace sysinfo
