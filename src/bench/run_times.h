#pragma once
// What a benchmark run leaves beyond its result variables, for the result history: each
// workload's elapsed milliseconds and whether the run came as far as a final score.
#include <array>
#include <cstdint>

struct BenchmarkState;

struct RunTimes {
    // On the user-interface thread.
    std::array<std::int32_t, 16> singleThreadMs{};  // in run order, 0 until measured
    bool multiThreadStarted = false;                // the single-thread phase ended without error
    // Under MtResultsLock, written by the worker instances.
    std::array<std::int32_t, 8> multiThreadMs{};  // per slot: the longest instance time
    int finalScorings = 0;
};

// At the start of "RUN".
void BeginRunTimes(BenchmarkState& state);
