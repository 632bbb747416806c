/*
 * Turns one instance's elapsed time into a rate and merges it into its slot's shared figures under
 * the lock.
 */
#include "bench/mt_results.h"

#include "bench/benchmark_state.h"
#include "bench/int_division.h"
#include "platform/tick.h"

std::unique_lock<std::mutex> PublishMtResult(BenchmarkState& state, int slot,
                                             std::int32_t numerator, std::uint32_t start,
                                             const std::function<void(std::int32_t total)>& show) {
    // Taken before locking, so waiting for other instances does not lengthen the time.
    const std::int32_t elapsed = platform::TickDifference(start, platform::GetTickCount());
    // A zero time has no result; the instance then leaves the total and the panel as they are.
    if (elapsed == 0) return {};
    const std::int32_t result = IntDiv(numerator, elapsed);

    std::unique_lock<std::mutex> held(state.MtResultsLock);
    // Slots count from 1; at() throws for one out of range.
    std::int32_t& total = state.MtTotals.at(static_cast<std::size_t>(slot - 1));
    // Added as unsigned so that an overflowing total wraps.
    total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) +
                                      static_cast<std::uint32_t>(result));
    std::int32_t& longest = state.times.multiThreadMs.at(static_cast<std::size_t>(slot - 1));
    // Keeps the slowest instance's time.
    if (elapsed > longest) longest = elapsed;
    show(total);
    return held;
}
