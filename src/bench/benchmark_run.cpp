/*
 * Copies the benchmark's variables into one value under a single lock, so scores and totals belong
 * together.
 */
#include "bench/benchmark_run.h"

#include <mutex>

#include "bench/benchmark_state.h"

BenchmarkRun CurrentBenchmarkRun(const BenchmarkState& state) {
    BenchmarkRun run;
    // Not recursive: the caller must not already hold it. The single-thread results belong to the
    // user-interface thread, not to this lock.
    const std::lock_guard<std::mutex> held(state.MtResultsLock);
    run.alu = state.AluResults;
    run.fpu = state.FpuResults;
    run.mt = state.MtTotals;
    run.singleThreadMs = state.times.singleThreadMs;
    run.multiThreadMs = state.times.multiThreadMs;
    run.aluScore = state.AluScore;
    run.fpuScore = state.FpuScore;
    run.mtScore = state.MtScore;
    run.totalScore = state.TotalScore;
    run.mtInstances = state.mtInstances;
    run.multiThreadStarted = state.times.multiThreadStarted;
    run.scored = state.times.finalScorings > 0;
    return run;
}
