/*
 * Chooses a run's instance count, a nonzero request winning over the processor rule, and records
 * it in the shared state.
 */
#include "bench/mt_instances.h"

#include <mutex>

#include "bench/benchmark_state.h"

unsigned WindowMtInstances(std::uint8_t processorCount) {
    return processorCount == 4 ? 4 : 2;
}

void RequestMtInstances(BenchmarkState& state, unsigned instances) {
    state.requestedMtInstances = instances;
}

unsigned MtInstancesForRun(BenchmarkState& state, std::uint8_t processorCount) {
    const unsigned asked = state.requestedMtInstances;
    // The run's copy is taken under the lock.
    const std::lock_guard<std::mutex> held(state.MtResultsLock);
    state.mtInstances = asked != 0 ? asked : WindowMtInstances(processorCount);
    // Read while the lock is still held, so it is the value just stored.
    return state.mtInstances;
}
