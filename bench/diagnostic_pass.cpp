// Times one progress step of each of the eight diagnostic tests (their kernels alone, without the
// window) and estimates a full pass of each: 100 steps. The figures are this machine's start-up
// figures, measured here as the program measures them, or the five given on the command line:
//   diagnostic_pass [L1TestUnits L1Speed L2TestBytes L2Speed MemSpeed]
// Figures taken while other work loads the machine are not comparable.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/power_int64.h"
#include "bench/work_buffer.h"
#include "diag/digit_pi_step.h"
#include "diag/ferma_check.h"
#include "diag/pattern_sweeps.h"
#include "sysinfo/startup_measurements.h"

namespace {

struct Figures {
    std::int32_t l1TestUnits, l1Speed, l2TestBytes, l2Speed, memSpeed;
};

Figures MeasureFigures() {
    const ReportedCacheSizes reported = MachineReportedSizes();
    const StartupMeasurements m = MeasureStartupFigures(reported, [] {});
    return {m.l1.size, m.l1.speed, m.l2.size, m.l2.speed, m.memory.read};
}

double Seconds(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const bool noStop = false;

std::int32_t Passes(std::int32_t load) {
    return std::int32_t(2u * std::uint32_t(load));
}

void CacheWriteStep(std::int32_t size, std::int32_t load) {
    for (std::int32_t p = 0; p < Passes(load); ++p) CacheWriteSweep(WorkBuffer, size, 0, noStop);
}

std::int64_t CacheReadStep(std::int32_t size, std::int32_t load, std::int64_t pattern) {
    // The fill runs once per test, not per step; beside the passes it is too small to matter.
    CacheWriteSweep(WorkBuffer, size, pattern, noStop);
    std::int64_t errors = 0;
    for (std::int32_t p = 0; p < Passes(load); ++p)
        errors += CacheReadSweep(WorkBuffer, size, pattern, noStop);
    return errors;
}

}  // namespace

int main(int argc, char** argv) {
    Figures f{};
    if (argc == 6) {
        f = {std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
             std::atoi(argv[5])};
    } else {
        f = MeasureFigures();
    }
    std::printf("figures: L1TestUnits %d, L1Speed %d, L2TestBytes %d, L2Speed %d, MemSpeed %d\n",
                f.l1TestUnits, f.l1Speed, f.l2TestBytes, f.l2Speed, f.memSpeed);
    // As the diagnostic calls them: the L1 tests over the whole block, in bytes, at L1Speed x 5.
    const auto l1Bytes = std::int32_t(std::uint32_t(f.l1TestUnits) * 8u);
    const auto l1Load = std::int32_t(std::uint32_t(f.l1Speed) * 5u);

    std::int64_t errors = 0;
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"DiagL1DataWrite", [&] { CacheWriteStep(l1Bytes, l1Load); }},
        {"DiagL1DataRead", [&] { errors += CacheReadStep(l1Bytes, l1Load, 1); }},
        {"DiagL2Write", [&] { CacheWriteStep(f.l2TestBytes, f.l2Speed); }},
        {"DiagL2Read", [&] { errors += CacheReadStep(f.l2TestBytes, f.l2Speed, 0); }},
        {"DiagRamWrite", [&] { RamWriteSweep(WorkBuffer, RamSweepElements, f.memSpeed / 5); }},
        {"DiagRamRead",
         [&] {
             errors +=
                 RamReadSweep(WorkBuffer, RamSweepElements, f.memSpeed / 5, [](std::int32_t) {});
         }},
        {"DiagFermaFormula",
         [&] { errors += FermaStep(50, FermaIterationLimit, &PowerInt64, [] {}); }},
        {"DiagDigitPi", [&] { errors += DigitPiLoop(DigitPiIterations); }},
    };
    double pass = 0;
    std::printf("%-18s %12s %14s\n", "test", "one step", "100 steps");
    for (const auto& s : steps) {
        const double t = Seconds(s.step);
        pass += 100 * t;
        std::printf("%-18s %10.3f s %12.1f s\n", s.name, t, 100 * t);
    }
    std::printf("%-18s %12s %12.1f s  (about %.1f min)\n", "one pass", "", pass, pass / 60);
    std::printf("errors found: %lld\n", static_cast<long long>(errors));
}
