#pragma once
// The benchmark's variables: the latest run's results, scores and times, the worker instances'
// totals and the lock that guards what the workers write. The window owns one; its handlers and
// the worker instances of a run share it, and the report, the JSON and the result history read a
// BenchmarkRun copied out of it (CurrentBenchmarkRun).
#include <array>
#include <cstdint>
#include <mutex>

#include "bench/run_times.h"

struct BenchmarkState {
    // The single-thread results, on the user-interface thread.
    std::array<std::int32_t, 8> AluResults{};
    std::array<std::int32_t, 8> FpuResults{};

    // Written on the user-interface thread under MtResultsLock, because the workers' final
    // scoring reads them under that lock.
    std::int32_t AluScore = 0;
    std::int32_t FpuScore = 0;

    // One total per multi-thread test (slots 1 to 8 at indices 0 to 7): the sum of the results
    // its instances have published since the run cleared them. Under MtResultsLock.
    std::array<std::int32_t, 8> MtTotals{};
    std::int32_t MtScore = 0;
    std::int32_t TotalScore = 0;

    RunTimes times;  // see RunTimes for which thread writes what

    // On the user-interface thread: the count the command line asked for (0: the window's rule)
    // and the count the latest run started with (0 before the first run).
    unsigned requestedMtInstances = 0;
    unsigned mtInstances = 0;

    // Guards MtTotals, MtScore, TotalScore, the workers' times and the final scoring.
    mutable std::mutex MtResultsLock;
};
