#include "bench/benchmark_run.h"

#include <mutex>

#include "bench/mt_instances.h"
#include "bench/mt_results.h"
#include "bench/run_times.h"
#include "bench/scores.h"

std::vector<ResultRow> GroupRows(const BenchmarkRun& run, std::size_t g) {
    std::vector<ResultRow> rows;
    if (g == MultiThreadGroup) {
        for (std::size_t i = 0; i < run.mt.size(); ++i) {
            rows.push_back({ThreadedRecord(int(i) + 1, run.records).twin->title, run.mt[i],
                            run.multiThreadMs[i]});
        }
        return rows;
    }
    const WorkloadList group =
        GroupRecords(run.records, g == 0 ? WorkloadGroup::Alu : WorkloadGroup::Fpu);
    for (const WorkloadRecord& record : group) {
        const auto i = std::size_t(&record - run.records.data());
        rows.push_back({record.title, run.singleThread[i], run.singleThreadMs[i]});
    }
    return rows;
}

RowPlace PlaceOf(WorkloadList records, std::size_t w) {
    if (w >= records.size()) return {MultiThreadGroup, w - records.size()};
    const std::size_t alu = GroupRecords(records, WorkloadGroup::Alu).size();
    return w < alu ? RowPlace{0, w} : RowPlace{1, w - alu};
}

BenchmarkRun CurrentBenchmarkRun() {
    BenchmarkRun run;
    const std::lock_guard<std::mutex> held(MtResultsLock);
    run.singleThread.assign(AluResults.begin(), AluResults.end());
    run.singleThread.insert(run.singleThread.end(), FpuResults.begin(), FpuResults.end());
    run.singleThreadMs.assign(CurrentRunTimes.singleThreadMs.begin(),
                              CurrentRunTimes.singleThreadMs.end());
    run.mt.assign(MtTotals.begin(), MtTotals.end());
    run.multiThreadMs.assign(CurrentRunTimes.multiThreadMs.begin(),
                             CurrentRunTimes.multiThreadMs.end());
    run.aluScore = AluScore;
    run.fpuScore = FpuScore;
    run.mtScore = MtScore;
    run.totalScore = TotalScore;
    run.mtInstances = LatestRunMtInstances();
    run.multiThreadStarted = CurrentRunTimes.multiThreadStarted;
    run.scored = CurrentRunTimes.finalScorings > 0;
    return run;
}
