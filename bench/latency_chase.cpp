// Prints the latency curve's figures for blocks of 64 MiB and more beside an independent pointer
// chase over the same sizes: its own random cycle over the block's cache lines (Sattolo's
// shuffle), in memory advised to huge pages and committed first, the median of five timed chases.
//   latency_chase [RUNS]   (3: the curve is measured that many times, each beside the chase)
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "sysinfo/latency_curve.h"

namespace {

constexpr std::uint64_t Line = 64;
constexpr std::uint64_t Steps = 4'000'000;

struct Chase {
    double nsPerLoad = 0;
    std::uint64_t hugeBytes = 0;
};

std::uint64_t AnonHugeBytes(const void* start, std::uint64_t bytes) {
    // The kernel says per mapping in /proc/self/smaps how much of it is backed by huge pages.
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (smaps == nullptr) return 0;
    char text[512];
    bool inside = false;
    std::uint64_t huge = 0;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    while (std::fgets(text, sizeof text, smaps)) {
        unsigned long low = 0, high = 0;
        if (std::sscanf(text, "%lx-%lx ", &low, &high) == 2) {
            inside = low <= begin && begin < high && begin + bytes <= high;
            continue;
        }
        unsigned long kib = 0;
        if (inside && std::sscanf(text, "AnonHugePages: %lu kB", &kib) == 1) huge = kib * 1024;
    }
    std::fclose(smaps);
    return huge;
}

Chase IndependentChase(std::uint64_t bytes, std::mt19937_64& random) {
    auto* block = static_cast<std::uint64_t*>(
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (block == MAP_FAILED) return {};
    madvise(block, bytes, MADV_HUGEPAGE);
    std::memset(block, 0, bytes);
    const std::uint64_t lines = bytes / Line;
    std::vector<std::uint64_t> order(lines);
    for (std::uint64_t i = 0; i < lines; ++i) order[i] = i;
    for (std::uint64_t i = lines - 1; i > 0; --i)
        std::swap(order[i], order[random() % i]);  // one cycle
    constexpr std::uint64_t wordsPerLine = Line / sizeof(std::uint64_t);
    for (std::uint64_t i = 0; i < lines; ++i) block[i * wordsPerLine] = order[i] * wordsPerLine;
    std::vector<double> timings;
    std::uint64_t at = 0;
    for (std::uint64_t i = 0; i < lines && i < Steps; ++i) at = block[at];  // warm the tables
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (std::uint64_t i = 0; i < Steps; ++i) at = block[at];
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        timings.push_back(spent.count() / double(Steps));
    }
    asm volatile("" : : "r"(at));
    std::sort(timings.begin(), timings.end());
    const Chase chase{timings[timings.size() / 2], AnonHugeBytes(block, bytes)};
    munmap(block, bytes);
    return chase;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<std::uint64_t> sizes{64ull << 20, 128ull << 20, sysinfo::LatencyLastBlockCap};
    std::mt19937_64 random(20261216);
    std::atomic<bool> cancel{false};
    std::printf("%8s %12s %12s %7s %18s\n", "MiB", "curve ns", "chase ns", "ratio",
                "chase huge pages");
    for (int run = 0; run < runs; ++run) {
        sysinfo::LatencyMemory memory;
        const auto curve = sysinfo::MeasureLatencyCurve(sizes, cancel, {}, &memory);
        for (const auto& point : curve) {
            const Chase chase = IndependentChase(point.bytes, random);
            std::printf("%8llu %12.1f %12.1f %7.2f %14llu MiB\n",
                        static_cast<unsigned long long>(point.bytes >> 20), point.nsPerLoad,
                        chase.nsPerLoad,
                        chase.nsPerLoad > 0 ? point.nsPerLoad / chase.nsPerLoad : 0.0,
                        static_cast<unsigned long long>(chase.hugeBytes >> 20));
        }
        std::printf("  curve's block: %llu MiB, %llu MiB of it in huge pages\n",
                    static_cast<unsigned long long>(memory.blockBytes >> 20),
                    static_cast<unsigned long long>(memory.hugePageBytes >> 20));
    }
}
