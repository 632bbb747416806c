#pragma once
// The multi-thread totals and scores, and how a worker instance publishes its result.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "bench/workload_records.h"

// One total per multi-thread test (slot n at index n - 1): the sum of the results its instances
// have published since the run cleared them.
extern std::array<std::int32_t, MtCount> MtTotals;
extern std::int32_t MtScore;
extern std::int32_t TotalScore;

// Guards MtTotals, MtScore, TotalScore and the final scoring.
extern std::mutex MtResultsLock;

// Adds numerator div (ticks since start) to the slot's total and passes the new total to `show`
// under the lock, so that what is shown comes in the order of the totals. Returns MtResultsLock
// still held, so that the caller may go on under it; the lock is not held (and nothing is
// published) when the elapsed time is 0 ms.
std::unique_lock<std::mutex> PublishMtResult(int slot, std::int32_t numerator, std::uint32_t start,
                                             const std::function<void(std::int32_t total)>& show);
