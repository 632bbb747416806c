#pragma once
// One record per benchmark workload, and the only list of them: the run's single-thread table, the
// multi-thread tests, the groups' sizes, the report's rows, the result history, the JSON schema's
// lists and the bench programs are all derived from WorkloadRecords. A new workload is its kernel
// and one line here; the window binds its panels to the records by name.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "bench/workloads.h"

// The fixed series of six read passes that a workload runs inside its timed interval.
enum class Sweep { None, Head, Tail };  // none, before the kernel, after it

// The single-thread group a workload's result counts in (AluResults or FpuResults).
enum class WorkloadGroup { Alu, Fpu };

// The multi-thread test that runs the same kernel on worker threads.
struct ThreadedTwin {
    int slot;                // 1 to 8: its place in the multi-thread phase and in MtTotals
    std::string_view title;  // its row's name in the "Multi Thread Speed" group
    std::int32_t numerator;
    bool sweeps;  // runs the record's tail sweep after the kernel
};

struct WorkloadRecord {
    std::string_view name;   // the workload's id: the bench programs and the window's binding
    std::string_view title;  // its row's name, as the window's row label reads it
    WorkloadGroup group;
    void (*prepare)();  // untimed, before every run; nullptr for none
    void (*kernel)();
    Sweep sweep;
    std::int32_t numerator;  // result = numerator div elapsed milliseconds
    std::optional<ThreadedTwin> twin;
};

using WorkloadList = std::span<const WorkloadRecord>;

// Run order: the ALU workloads, then the FPU workloads, each group's records together. Tail sweeps
// run inside the timed interval; fives and sixs have each other's single-thread numerators, and
// aghts runs no sweep, unlike its twin.
inline constexpr auto WorkloadRecords = [] {
    using enum WorkloadGroup;
    using enum Sweep;
    return std::to_array<WorkloadRecord>({
        {"Fibonacci", "Fibonachi digits", Alu, nullptr, FibonacciKernel, Tail, 17'000'000,
         std::nullopt},
        {"FactorialFormula", "Factorial formula", Alu, nullptr, FactorialFormulaKernel, Tail,
         17'000'000, ThreadedTwin{1, "Factorial", 17'000'000, true}},
        {"FermaFormula", "Ferma formula", Alu, nullptr, FermaFormulaKernel, Tail, 17'000'000,
         ThreadedTwin{2, "Ferma", 17'000'000, true}},
        {"BruteForce", "Brute force", Alu, nullptr, BruteForceKernel, Head, 21'000'000,
         std::nullopt},
        {"MatrixAddition", "Matrix addition", Alu, nullptr, MatrixAdditionKernel, None, 15'000'000,
         ThreadedTwin{4, "Matrix addition", 15'000'000, false}},
        {"MatrixMultiply", "Matrix multiply", Alu, nullptr, MatrixMultiplyKernel, None, 15'000'000,
         std::nullopt},
        {"Qsort", "Qsort [256kb]", Alu, QsortPrepare, QsortWorkBufferKernel, None, 17'000'000,
         std::nullopt},
        {"EightQueens", "8 Queens", Alu, nullptr, EightQueensKernel, None, 15'000'000,
         ThreadedTwin{3, "8 Queens", 15'000'000, false}},

        {"HyperbolicCosecant", "Hyperbolic cosecant", Fpu, nullptr, HyperbolicCosecantKernel, Tail,
         19'000'000, ThreadedTwin{5, "Hyperbolic cosecant", 15'000'000, true}},
        {"HyperbolicTangent", "Hyperbolic tangent", Fpu, nullptr, HyperbolicTangentKernel, Tail,
         16'000'000, std::nullopt},
        {"DigitPi", "Digit Pi calculating", Fpu, nullptr, DigitPiKernel, Tail, 15'000'000,
         std::nullopt},
        {"Mandelbrot", "Mandelbrot's fractal", Fpu, nullptr, MandelbrotKernel, Tail, 15'000'000,
         ThreadedTwin{6, "Mandelbrot's fractal", 19'000'000, true}},
        {"PlanetRotation", "Planet rotation", Fpu, nullptr, PlanetRotationKernel, Tail, 15'000'000,
         ThreadedTwin{7, "Planet rotation", 15'000'000, true}},
        {"FactorialFpu", "Factorial", Fpu, nullptr, FactorialFpuKernel, Tail, 16'000'000,
         std::nullopt},
        {"Prime", "Prime", Fpu, nullptr, PrimeKernel, Tail, 20'000'000,
         ThreadedTwin{8, "Prime", 20'000'000, false}},
        {"DigitE", "Digit e", Fpu, nullptr, DigitEKernel, Tail, 18'000'000, std::nullopt},
    });
}();

// The records of one group, in run order (a group's records stand together in a list).
constexpr WorkloadList GroupRecords(WorkloadList records, WorkloadGroup group) {
    const auto in = [group](const WorkloadRecord& r) { return r.group == group; };
    const auto first = std::ranges::find_if(records, in);
    const auto end = std::find_if_not(first, records.end(), in);
    return records.subspan(std::size_t(first - records.begin()), std::size_t(end - first));
}

// How many records have a multi-thread twin.
constexpr std::size_t TwinCount(WorkloadList records) {
    return std::size_t(
        std::ranges::count_if(records, [](const auto& r) { return r.twin.has_value(); }));
}

// A list the run can take: ALU records, then FPU records, nothing else; twin slots 1 to n, once
// each.
constexpr bool WellFormed(WorkloadList records) {
    const WorkloadList alu = GroupRecords(records, WorkloadGroup::Alu);
    const WorkloadList fpu = GroupRecords(records, WorkloadGroup::Fpu);
    if (alu.data() != records.data() || alu.size() + fpu.size() != records.size()) return false;
    for (int slot = 1; slot <= int(TwinCount(records)); ++slot) {
        if (std::ranges::count_if(records, [slot](const WorkloadRecord& r) {
                return r.twin && r.twin->slot == slot;
            }) != 1)
            return false;
    }
    return true;
}
static_assert(WellFormed(WorkloadRecords));

inline constexpr std::size_t WorkloadCount = WorkloadRecords.size();
inline constexpr std::size_t AluCount = GroupRecords(WorkloadRecords, WorkloadGroup::Alu).size();
inline constexpr std::size_t FpuCount = GroupRecords(WorkloadRecords, WorkloadGroup::Fpu).size();
inline constexpr std::size_t MtCount = TwinCount(WorkloadRecords);

// The record whose twin has this slot (1 to n) in a list.
const WorkloadRecord& ThreadedRecord(int slot, WorkloadList records = WorkloadRecords);

// The single-thread run: prepare, then the tick counter around the kernel and its sweep. Returns
// the elapsed milliseconds.
std::int32_t TimeSingleThread(const WorkloadRecord& workload);

// The series a record's sweep names, or nullptr for none.
void (*SweepSeries(Sweep sweep))();
