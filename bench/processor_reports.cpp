// Prints what the processor and the kernel report, the clock measured by a chain of dependent
// additions beside the time-stamp counter's rate (and a second, independent chain to check it
// against), and the memory latency curve with the steps read from it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "platform/processor_report.h"
#include "sysinfo/effective_clock.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"
#include "sysinfo/processor_notes.h"

namespace {

// A check on MeasureEffectiveClock written another way: compiler-generated additions, each made
// opaque so that none is folded, in 1 ms samples over a full second; the fastest sample counts, as
// other processes share the cores.
double CheckClockMhz() {
    std::uint64_t sum = 0;
    double best = 0;
    const auto begin = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(1)) {
        constexpr int additions = 2'000'000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < additions / 10; ++i) {
            for (int k = 0; k < 10; ++k) {
                sum += 1;
                asm volatile("" : "+r"(sum));
            }
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        best = std::max(best, additions / took.count());
    }
    return best;
}

}  // namespace

int main() {
    const platform::ProcessorReport& report = platform::MachineProcessorReport();
    std::printf("vendor %s, %u logical processors, %u cores, %u packages\n", report.vendor.c_str(),
                report.counts.logical, report.counts.cores, report.counts.packages);
    for (const auto& cache : report.caches.caches)
        std::printf("  %s\n", sysinfo::CacheText(cache).c_str());

    const auto clock = sysinfo::MeasureEffectiveClock();
    std::printf("clock: %.0f MHz by dependent additions over %.3f s; time-stamp counter %.0f MHz\n",
                clock.effectiveMhz, clock.seconds, clock.counterMhz);
    const double check = CheckClockMhz();
    std::printf("check: %.0f MHz by a second chain over 1 s (%+.1f%%)\n", check,
                100.0 * (clock.effectiveMhz - check) / check);

    std::atomic<bool> cancel{false};
    const auto start = std::chrono::steady_clock::now();
    const auto curve = sysinfo::MeasureLatencyCurve(
        sysinfo::LatencyBlockSizes(report.caches.LargestBytes()), cancel);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("latency curve (%.2f s):\n", took.count());
    for (const auto& p : curve)
        std::printf("  %12s %8.2f ns\n", sysinfo::ByteSizeText(p.bytes).c_str(), p.nsPerLoad);
    for (const auto& step : sysinfo::DetectLatencySteps(curve))
        std::printf("step after %s: %.2f -> %.2f ns\n", sysinfo::ByteSizeText(step.bytes).c_str(),
                    step.fromNs, step.toNs);
}
