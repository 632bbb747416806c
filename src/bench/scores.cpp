/*
 * Averages eight results, adding them in 64 bits so the running sum cannot overflow.
 */
#include "bench/scores.h"

#include <numeric>

#include "bench/int_division.h"

std::int32_t ScoreOf(const std::array<std::int32_t, 8>& results) {
    const std::int64_t sum = std::accumulate(results.begin(), results.end(), std::int64_t{0});
    return IntDiv(static_cast<std::int32_t>(sum), 8);
}
