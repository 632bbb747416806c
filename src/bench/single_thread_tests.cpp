/*
 * Turns workload records into callable tests and runs a group of them one after another,
 * converting each elapsed time to a result and the group's results to a score.
 */
#include "bench/single_thread_tests.h"

#include <algorithm>

#include "bench/int_division.h"
#include "bench/scores.h"

std::vector<SingleThreadTest> SingleThreadTestsOf(WorkloadList records) {
    std::vector<SingleThreadTest> tests;
    // The reference names the list's own element, so the captured one stays valid after the loop.
    for (const WorkloadRecord& record : records)
        tests.push_back({[&record] { return TimeSingleThread(record); }, record.numerator});
    return tests;
}

std::array<SingleThreadTest, WorkloadCount> SingleThreadTests = [] {
    std::array<SingleThreadTest, WorkloadCount> tests;
    std::ranges::copy(SingleThreadTestsOf(WorkloadRecords), tests.begin());
    return tests;
}();

std::int32_t RunSingleThreadGroup(std::span<const SingleThreadTest> tests, std::size_t first,
                                  std::span<std::int32_t> results, std::span<std::int32_t> ms,
                                  const GroupRunWatch& watch) {
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SingleThreadTest& test = tests[first + i];
        if (watch.started) watch.started(first + i);
        const std::int32_t elapsed = test.workload();
        // Stored before the division, so a 0 ms time is kept even though IntDiv then throws.
        ms[first + i] = elapsed;
        results[i] = IntDiv(test.numerator, elapsed);
        if (watch.done) watch.done(first + i, results[i]);
    }
    return ScoreOf(results);
}
