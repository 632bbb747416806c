#include "bench/workload_records.h"

#include <stdexcept>
#include <string>

#include "bench/memory_read_pass.h"
#include "bench/workload_timing.h"
#include "bench/workloads.h"

// Tail sweeps run inside the timed interval; fives and sixs have each other's single-thread
// numerators, and aghts runs no sweep, unlike its twin.
constinit const std::array<WorkloadRecord, WorkloadCount> WorkloadRecords{{
    {"Fibonacci", "Fibonachi digits", nullptr, FibonacciKernel, Sweep::Tail, 17'000'000, {}},
    {"FactorialFormula", "Factorial formula", nullptr, FactorialFormulaKernel, Sweep::Tail,
     17'000'000, ThreadedTwin{1, "Factorial", 17'000'000, true}},
    {"FermaFormula", "Ferma formula", nullptr, FermaFormulaKernel, Sweep::Tail, 17'000'000,
     ThreadedTwin{2, "Ferma", 17'000'000, true}},
    {"BruteForce", "Brute force", nullptr, BruteForceKernel, Sweep::Head, 21'000'000, {}},
    {"MatrixAddition", "Matrix addition", nullptr, MatrixAdditionKernel, Sweep::None, 15'000'000,
     ThreadedTwin{4, "Matrix addition", 15'000'000, false}},
    {"MatrixMultiply",
     "Matrix multiply",
     nullptr,
     MatrixMultiplyKernel,
     Sweep::None,
     15'000'000,
     {}},
    {"Qsort", "Qsort [256kb]", QsortPrepare, QsortWorkBufferKernel, Sweep::None, 17'000'000, {}},
    {"EightQueens", "8 Queens", nullptr, EightQueensKernel, Sweep::None, 15'000'000,
     ThreadedTwin{3, "8 Queens", 15'000'000, false}},

    {"HyperbolicCosecant", "Hyperbolic cosecant", nullptr, HyperbolicCosecantKernel, Sweep::Tail,
     19'000'000, ThreadedTwin{5, "Hyperbolic cosecant", 15'000'000, true}},
    {"HyperbolicTangent",
     "Hyperbolic tangent",
     nullptr,
     HyperbolicTangentKernel,
     Sweep::Tail,
     16'000'000,
     {}},
    {"DigitPi", "Digit Pi calculating", nullptr, DigitPiKernel, Sweep::Tail, 15'000'000, {}},
    {"Mandelbrot", "Mandelbrot's fractal", nullptr, MandelbrotKernel, Sweep::Tail, 15'000'000,
     ThreadedTwin{6, "Mandelbrot's fractal", 19'000'000, true}},
    {"PlanetRotation", "Planet rotation", nullptr, PlanetRotationKernel, Sweep::Tail, 15'000'000,
     ThreadedTwin{7, "Planet rotation", 15'000'000, true}},
    {"FactorialFpu", "Factorial", nullptr, FactorialFpuKernel, Sweep::Tail, 16'000'000, {}},
    {"Prime", "Prime", nullptr, PrimeKernel, Sweep::Tail, 20'000'000,
     ThreadedTwin{8, "Prime", 20'000'000, false}},
    {"DigitE", "Digit e", nullptr, DigitEKernel, Sweep::Tail, 18'000'000, {}},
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
