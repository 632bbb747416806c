#include "bench/final_scoring.h"

#include <cmath>

#include "bench/benchmark_state.h"
#include "bench/scores.h"

namespace {
// Under the default control word: 64-bit significand, nearest with ties to even (never
// std::round, which takes halves away from zero).
std::int32_t Nearest(long double x) {
    return static_cast<std::int32_t>(std::nearbyint(x));
}
}  // namespace

std::int32_t TotalScoreFor(std::int32_t alu, std::int32_t fpu, std::int32_t mt) {
    const std::int32_t mean =
        Nearest(static_cast<long double>(alu) * 0.75L + static_cast<long double>(fpu) * 0.25L);
    const std::int32_t single = Nearest(static_cast<long double>(mean) * 0.35L);
    return single + Nearest(static_cast<long double>(mt) * 0.65L);
}

void FinalScoring(BenchmarkState& state) {
    ++state.times.finalScorings;
    state.MtScore = ScoreOf(state.MtTotals);
    state.TotalScore = TotalScoreFor(state.AluScore, state.FpuScore, state.MtScore);
}
