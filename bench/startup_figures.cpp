// Runs the start-up measurements as the program does, at the raised priority, and prints every
// pass's figure, the cache sizes and speeds they lead to, the memory figures and the time taken;
// then, as a yardstick for "Mem read" and "Mem write", a plain loop summing 256 MiB and memset over
// the same 256 MiB, best of five each. Figures taken while other work loads the machine are not
// comparable.
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/priority.h"
#include "sysinfo/startup_measurements.h"

namespace {

using Clock = std::chrono::steady_clock;

// A reported size takes precedence over a drop found by timing, and the fallback text appears only
// when neither flag is set. sizeUnit is just a label, needed because the L2 size is in bytes and
// the L1 size in elements.
void PrintDecision(const char* level, const CacheDecision& decision, const char* sizeUnit) {
    std::printf("%s: %s, %d %s, speed %d MiB/s, %s\n", level, decision.SizeText().c_str(),
                decision.size, sizeUnit, decision.speed,
                decision.reported     ? "reported size"
                : decision.speedPanel ? "drop found"
                                      : "no drop: fallback");
}

// Both arrays share N, so a series and a figures array of different lengths do not compile;
// figures[i] is the result of series[i].
template <std::size_t N>
void PrintSeries(const char* name, const std::array<ReadPassArguments, N>& series,
                 const std::array<std::int32_t, N>& figures) {
    std::printf("%s:\n", name);
    for (std::size_t i = 0; i < N; ++i)
        std::printf("  MemoryReadPass(%8d, %3d) = %7d MiB/s\n", series[i].blockElements,
                    series[i].volume, figures[i]);
}

// Best of five runs of `loop`, in bytes per second.
template <class Loop>
double BestRate(std::size_t bytes, Loop loop) {
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        loop();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The fastest run counts because interruptions can only lengthen a run.
        if (bytes / seconds > best) best = bytes / seconds;
    }
    return best;
}

// Each result is printed in the unit of the figure it stands beside: at 10e9 bytes per second the
// sum would print 9537 MiB/s and memset 10000 million bytes/s.
void PlainLoops() {
    constexpr std::size_t bytes = 256u << 20;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        std::printf("plain loops: 256 MiB could not be mapped\n");
        return;
    }
    auto* block = static_cast<std::uint64_t*>(mapped);
    // Without this write the first timed run would also pay for the page faults, and reads of
    // untouched anonymous pages could all come from one shared zero page.
    std::memset(block, 1, bytes);  // commits the pages
    volatile std::uint64_t sink = 0;
    const double sum = BestRate(bytes, [&] {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < bytes / 8; ++i) total += block[i];
        // The volatile store keeps the compiler from dropping the summing loop, whose total is
        // otherwise unused.
        sink = total;
    });
    const double set = BestRate(bytes, [&] {
        std::memset(block, int(sink & 0x7F), bytes);
        // Tells the compiler that the block's memory may be read here, so it cannot drop the
        // memset as a dead store before the unmapping.
        asm volatile("" : : "r"(block) : "memory");
    });
    munmap(mapped, bytes);
    std::printf("plain sum over 256 MiB: %.0f MiB/s\n", sum / (1 << 20));
    std::printf("memset over 256 MiB: %.0f million bytes/s\n", set / 1e6);
}

}  // namespace

int main() {
    platform::SetPriorityClass(platform::PriorityClass::RealTime);
    platform::SetThreadPriority(platform::ThreadPriority::TimeCritical);
    // The priority is read back because the request can be refused; the measurements run either
    // way.
    const bool raised = platform::GetThreadPriority() == platform::ThreadPriority::TimeCritical;
    std::printf("priority: %s\n", raised ? "time-critical" : "not raised (not permitted)");

    const ReportedCacheSizes reported = MachineReportedSizes();
    std::printf("reported: L1 data %llu bytes, L2 %llu bytes, last level %llu bytes\n",
                static_cast<unsigned long long>(reported.l1Data),
                static_cast<unsigned long long>(reported.l2),
                static_cast<unsigned long long>(reported.lastLevel));
    const auto start = Clock::now();
    int passes = 0;
    Clock::time_point seriesEnd;
    const StartupMeasurements m = MeasureStartupFigures(reported, [&] {
        // The 23rd call splits the time into passes and memory figures. With fewer calls seriesEnd
        // would stay at the clock's epoch and both printed times would be meaningless, so this
        // number must follow the number of passes.
        if (++passes == 23) seriesEnd = Clock::now();
    });
    const auto end = Clock::now();

    // Restored once the end time is taken, so the printing and the plain loops run at normal
    // priority.
    platform::SetPriorityClass(platform::PriorityClass::Normal);
    platform::SetThreadPriority(platform::ThreadPriority::Normal);

    PrintSeries("L2 series", L2Series, m.l2Figures);
    PrintSeries("L1 series", L1Series, m.l1Figures);
    PrintDecision("L2", m.l2, "bytes");
    PrintDecision("L1", m.l1, "elements");
    PrintDecision("L2 by timing", m.timedL2, "bytes");
    PrintDecision("L1 by timing", m.timedL1, "elements");
    std::printf(
        "memory block: %llu MiB, %s\n", static_cast<unsigned long long>(m.memory.blockBytes >> 20),
        m.memory.flushed ? "flushed before each sweep" : "not flushed (no flush instruction)");
    std::printf("Mem read: %d MiB/s\n", m.memory.read);
    std::printf("Mem write: %d million bytes/s\n", m.memory.write);
    std::printf("23 passes: %.2f s; memory figures after them: %.2f s\n",
                std::chrono::duration<double>(seriesEnd - start).count(),
                std::chrono::duration<double>(end - seriesEnd).count());
    PlainLoops();
}
