#pragma once
// A benchmark run as one value: results, times, scores and instance count copied out of the
// benchmark's variables (BenchmarkState) at one moment. The window's captions, the report, the JSON
// document and the result history all read this, never each other.
#include <array>
#include <cstdint>
#include <string_view>

#include "bench/workload_records.h"

// The result groups' names in JSON and in the result history, in run order: ALU, FPU, multi-thread.
inline constexpr std::array<std::string_view, 3> GroupNames{"ALU Speed", "FPU Speed",
                                                            "MultyThread Speed"};

struct BenchmarkRun {
    std::array<std::int32_t, GroupSize> alu{};                 // AluResults, in run order
    std::array<std::int32_t, GroupSize> fpu{};                 // FpuResults
    std::array<std::int32_t, GroupSize> mt{};                  // MtTotals, by slot
    std::array<std::int32_t, WorkloadCount> singleThreadMs{};  // 0 until measured
    std::array<std::int32_t, GroupSize> multiThreadMs{};       // per slot: the longest instance
    std::int32_t aluScore = 0;
    std::int32_t fpuScore = 0;
    std::int32_t mtScore = 0;
    std::int32_t totalScore = 0;
    unsigned mtInstances = 0;         // 0 before the first run
    bool multiThreadStarted = false;  // the single-thread phase ended without error
    bool scored = false;              // a final score was computed

    // The single-thread result of workload record i (0 to 15).
    std::int32_t SingleThreadResult(std::size_t i) const {
        return i < GroupSize ? alu[i] : fpu[i - GroupSize];
    }
};

struct BenchmarkState;

// The run as it stands now, read under MtResultsLock.
BenchmarkRun CurrentBenchmarkRun(const BenchmarkState& state);
