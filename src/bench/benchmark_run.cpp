#include "bench/benchmark_run.h"

#include <mutex>

#include "bench/mt_instances.h"
#include "bench/mt_results.h"
#include "bench/run_times.h"
#include "bench/scores.h"

BenchmarkRun CurrentBenchmarkRun() {
    BenchmarkRun run;
    const std::lock_guard<std::mutex> held(MtResultsLock);
    run.alu = AluResults;
    run.fpu = FpuResults;
    run.mt = MtTotals;
    run.singleThreadMs = CurrentRunTimes.singleThreadMs;
    run.multiThreadMs = CurrentRunTimes.multiThreadMs;
    run.aluScore = AluScore;
    run.fpuScore = FpuScore;
    run.mtScore = MtScore;
    run.totalScore = TotalScore;
    run.mtInstances = LatestRunMtInstances();
    run.multiThreadStarted = CurrentRunTimes.multiThreadStarted;
    run.scored = CurrentRunTimes.finalScorings > 0;
    return run;
}
