#pragma once
// One record per benchmark workload. The run's single-thread table, the multi-thread tests, the
// report's benchmark rows, the result history and the bench programs all read them, so a numerator
// is changed in one line of workload_records.cpp. The window binds its panels to them by name.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The fixed series of six read passes that a workload runs inside its timed interval.
enum class Sweep { None, Head, Tail };  // none, before the kernel, after it

// The multi-thread test that runs the same kernel on worker threads.
struct ThreadedTwin {
    int slot;                // 1 to 8: its place in the multi-thread phase and in MtTotals
    std::string_view title;  // its row's name in the "Multi Thread Speed" group
    std::int32_t numerator;
    bool sweeps;  // runs the record's tail sweep after the kernel
};

struct WorkloadRecord {
    std::string_view name;  // the workload's id: the bench programs and the window's binding
    std::string_view
        title;          // its row's name, as the window's row label reads, in reports and history
    void (*prepare)();  // untimed, before every run; nullptr for none
    void (*kernel)();
    Sweep sweep;
    std::int32_t numerator;  // result = numerator div elapsed milliseconds
    std::optional<ThreadedTwin> twin;
};

// Run order: the eight ALU workloads (AluResults), then the eight FPU workloads (FpuResults).
inline constexpr std::size_t WorkloadCount = 16;
inline constexpr std::size_t GroupSize = 8;
extern const std::array<WorkloadRecord, WorkloadCount> WorkloadRecords;

// The record whose twin has this slot (1 to 8).
const WorkloadRecord& ThreadedRecord(int slot);

// The single-thread run: prepare, then the tick counter around the kernel and its sweep. Returns
// the elapsed milliseconds.
std::int32_t TimeSingleThread(const WorkloadRecord& workload);

// The series a record's sweep names, or nullptr for none.
void (*SweepSeries(Sweep sweep))();
