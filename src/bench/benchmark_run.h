#pragma once
// A benchmark run as one value: results, times, scores and instance count copied out of the
// benchmark's variables (BenchmarkState) at one moment, with the records it ran. The window's
// captions, the report, the JSON document and the result history all read this, never each other;
// its groups and rows come from the records, so a new record is a new row everywhere.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bench/workload_records.h"

// The result groups' names in JSON and in the result history, in run order: ALU, FPU, multi-thread.
inline constexpr std::array<std::string_view, 3> GroupNames{"ALU Speed", "FPU Speed",
                                                            "MultyThread Speed"};
inline constexpr std::size_t MultiThreadGroup = 2;

struct BenchmarkRun {
    WorkloadList records = WorkloadRecords;
    std::vector<std::int32_t> singleThread;    // per record: AluResults, then FpuResults
    std::vector<std::int32_t> singleThreadMs;  // per record: 0 until measured
    std::vector<std::int32_t> mt;              // MtTotals, by slot
    std::vector<std::int32_t> multiThreadMs;   // per slot: the longest instance
    std::int32_t aluScore = 0;
    std::int32_t fpuScore = 0;
    std::int32_t mtScore = 0;
    std::int32_t totalScore = 0;
    unsigned mtInstances = 0;         // 0 before the first run
    bool multiThreadStarted = false;  // the single-thread phase ended without error
    bool scored = false;              // a final score was computed
};

// One row of a result group: its title and the run's figure and time.
struct ResultRow {
    std::string_view title;
    std::int32_t figure;
    std::int32_t ms;  // 0 until measured; the longest instance for a multi-thread row
};

// The rows of group g (0 ALU, 1 FPU, 2 multi-thread): single-thread rows in record order, the
// multi-thread rows by slot.
std::vector<ResultRow> GroupRows(const BenchmarkRun& run, std::size_t g);

// The group and row of workload w in the run's events: the single-thread workloads in record
// order, then the multi-thread slots.
struct RowPlace {
    std::size_t group, row;
};
RowPlace PlaceOf(WorkloadList records, std::size_t w);

struct BenchmarkState;

// The run as it stands now, read under MtResultsLock.
BenchmarkRun CurrentBenchmarkRun(const BenchmarkState& state);
