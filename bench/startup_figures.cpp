// Runs the start-up measurements as the program does, at the raised priority, and prints every
// pass's arguments and figure, the cache sizes they lead to, the memory write figure and the time
// taken. Figures taken while other work loads the machine are not comparable.
#include <chrono>
#include <cstdio>

#include "platform/priority.h"
#include "sysinfo/cache_decisions.h"
#include "sysinfo/memory_write.h"
#include "sysinfo/read_series.h"

namespace {

void PrintPass(const ReadPassArguments& pass, std::int32_t figure) {
    std::printf("  MemoryReadPass(%8d, %3d) = %7d MiB/s\n", pass.blockElements, pass.volume, figure);
}

void PrintDecision(const char* level, const CacheDecision& decision, const char* sizeUnit) {
    std::printf("%s: %s, %d %s, speed %d MiB/s, %s\n", level, decision.sizeText.c_str(), decision.size,
                sizeUnit, decision.speed, decision.speedPanel ? "drop found" : "no drop: fallback");
}

}  // namespace

int main() {
    platform::SetPriorityClass(platform::PriorityClass::RealTime);
    platform::SetThreadPriority(platform::ThreadPriority::TimeCritical);
    const bool raised = platform::GetThreadPriority() == platform::ThreadPriority::TimeCritical;
    std::printf("priority: %s\n", raised ? "time-critical" : "not raised (not permitted)");

    const auto start = std::chrono::steady_clock::now();
    std::printf("L2 series:\n");
    const L2Figures l2Figures = RunReadSeries(L2Series, PrintPass);
    std::printf("L1 series:\n");
    const L1Figures l1Figures = RunReadSeries(L1Series, PrintPass);
    const std::int32_t writeFigure = MeasureMemoryWrite();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    platform::SetPriorityClass(platform::PriorityClass::Normal);
    platform::SetThreadPriority(platform::ThreadPriority::Normal);

    const CacheDecision l2 = DecideL2(l2Figures);
    PrintDecision("L2", l2, "bytes");
    PrintDecision("L1", DecideL1(l1Figures, l2.speed), "elements");
    std::printf("Mem read: %d MiB/s\n", l2Figures.back());
    std::printf("Mem write: %d million bytes/s\n", writeFigure);
    std::printf("23 passes and the memory write: %.2f s\n", took.count());
}
