#include "bench/workload_records.h"

#include <stdexcept>
#include <string>

#include "bench/memory_read_pass.h"
#include "bench/workload_timing.h"
#include "bench/workloads.h"

// Tail sweeps run inside the timed interval; fives and sixs have each other's single-thread
// numerators, and aghts runs no sweep, unlike its twin.
constinit const std::array<WorkloadRecord, WorkloadCount> WorkloadRecords{{
    {"Fibonacci", "Label26", {}, "Panel25", nullptr, FibonacciKernel, Sweep::Tail, 17'000'000, {}},
    {"FactorialFormula", "Label27", {}, "Panel26", nullptr, FactorialFormulaKernel, Sweep::Tail, 17'000'000,
     ThreadedTwin{1, "Label43", "Panel42", 17'000'000, true}},
    {"FermaFormula", "Label28", {}, "Panel27", nullptr, FermaFormulaKernel, Sweep::Tail, 17'000'000,
     ThreadedTwin{2, "Label44", "Panel43", 17'000'000, true}},
    {"BruteForce", "Label29", {}, "Panel28", nullptr, BruteForceKernel, Sweep::Head, 21'000'000, {}},
    {"MatrixAddition", "Label30", {}, "Panel29", nullptr, MatrixAdditionKernel, Sweep::None, 15'000'000,
     ThreadedTwin{4, "Label46", "Panel45", 15'000'000, false}},
    {"MatrixMultiply", "Label31", {}, "Panel30", nullptr, MatrixMultiplyKernel, Sweep::None, 15'000'000, {}},
    {"Qsort", "Label32", {}, "Panel31", QsortPrepare, QsortWorkBufferKernel, Sweep::None, 17'000'000, {}},
    {"EightQueens", "Label33", {}, "Panel32", nullptr, EightQueensKernel, Sweep::None, 15'000'000,
     ThreadedTwin{3, "Label45", "Panel44", 15'000'000, false}},

    {"HyperbolicCosecant", "Label34", {}, "Panel33", nullptr, HyperbolicCosecantKernel, Sweep::Tail, 19'000'000,
     ThreadedTwin{5, "Label47", "Panel46", 15'000'000, true}},
    {"HyperbolicTangent", "Label35", {}, "Panel34", nullptr, HyperbolicTangentKernel, Sweep::Tail, 16'000'000, {}},
    {"DigitPi", "Label36", {}, "Panel35", nullptr, DigitPiKernel, Sweep::Tail, 15'000'000, {}},
    {"Mandelbrot", "Label38", {}, "Panel36", nullptr, MandelbrotKernel, Sweep::Tail, 15'000'000,
     ThreadedTwin{6, "Label48", "Panel47", 19'000'000, true}},
    {"PlanetRotation", "Label39", {}, "Panel37", nullptr, PlanetRotationKernel, Sweep::Tail, 15'000'000,
     ThreadedTwin{7, "Label49", "Panel48", 15'000'000, true}},
    {"FactorialFpu", "Label37", {}, "Panel38", nullptr, FactorialFpuKernel, Sweep::Tail, 16'000'000, {}},
    {"Prime", "Label40", {}, "Panel39", nullptr, PrimeKernel, Sweep::Tail, 20'000'000,
     ThreadedTwin{8, "Label50", "Panel49", 20'000'000, false}},
    {"DigitE", "Label41", "Label42", "Panel40", nullptr, DigitEKernel, Sweep::Tail, 18'000'000, {}},
}};

const WorkloadRecord& ThreadedRecord(int slot) {
    for (const WorkloadRecord& record : WorkloadRecords) {
        if (record.twin && record.twin->slot == slot) return record;
    }
    throw std::out_of_range("no multi-thread test in slot " + std::to_string(slot));
}

void (*SweepSeries(Sweep sweep))() {
    switch (sweep) {
        case Sweep::Head:
            return CacheSweepHead;
        case Sweep::Tail:
            return CacheSweepTail;
        case Sweep::None:
            break;
    }
    return nullptr;
}

std::int32_t TimeSingleThread(const WorkloadRecord& workload) {
    if (workload.prepare) workload.prepare();
    void (*const series)() = SweepSeries(workload.sweep);
    return TimeWorkload([&workload, series] {
        if (workload.sweep == Sweep::Head) series();
        workload.kernel();
        if (workload.sweep == Sweep::Tail) series();
    });
}
