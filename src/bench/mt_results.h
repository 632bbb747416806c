#pragma once
// How a worker instance publishes its result into the run's multi-thread totals.
#include <cstdint>
#include <functional>
#include <mutex>

struct BenchmarkState;

// Adds numerator div (ticks since start) to the slot's total and passes the new total to `show`
// under the lock, so that what is shown comes in the order of the totals. Returns MtResultsLock
// still held, so that the caller may go on under it; the lock is not held (and nothing is
// published) when the elapsed time is 0 ms.
std::unique_lock<std::mutex> PublishMtResult(BenchmarkState& state, int slot,
                                             std::int32_t numerator, std::uint32_t start,
                                             const std::function<void(std::int32_t total)>& show);
