/*
 * Zeroes the previous run's times while holding the results lock.
 */
#include "bench/run_times.h"

#include <mutex>

#include "bench/benchmark_state.h"

void BeginRunTimes(BenchmarkState& state) {
    const std::lock_guard<std::mutex> held(state.MtResultsLock);
    state.times = {};
}
