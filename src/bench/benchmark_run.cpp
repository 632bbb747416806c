#include "bench/benchmark_run.h"

#include <mutex>

#include "bench/benchmark_state.h"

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

BenchmarkRun CurrentBenchmarkRun(const BenchmarkState& state) {
    BenchmarkRun run;
    const std::lock_guard<std::mutex> held(state.MtResultsLock);
    run.singleThread.assign(state.AluResults.begin(), state.AluResults.end());
    run.singleThread.insert(run.singleThread.end(), state.FpuResults.begin(),
                            state.FpuResults.end());
    run.singleThreadMs.assign(state.times.singleThreadMs.begin(), state.times.singleThreadMs.end());
    run.mt.assign(state.MtTotals.begin(), state.MtTotals.end());
    run.multiThreadMs.assign(state.times.multiThreadMs.begin(), state.times.multiThreadMs.end());
    run.aluScore = state.AluScore;
    run.fpuScore = state.FpuScore;
    run.mtScore = state.MtScore;
    run.totalScore = state.TotalScore;
    run.mtInstances = state.mtInstances;
    run.multiThreadStarted = state.times.multiThreadStarted;
    run.scored = state.times.finalScorings > 0;
    return run;
}
