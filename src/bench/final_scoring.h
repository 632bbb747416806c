#pragma once
// The multi-thread score and the system score, computed by each finishing "Prime" worker instance.
#include <cstdint>

// (AluScore x 0.75 + FpuScore x 0.25) x 0.35 + MtScore x 0.65 in extended precision, rounded to
// the nearest integer (ties to even) three times: after the weighted mean, after x 0.35, and the
// multi-thread term on its own. One rounding of the whole would give other figures.
std::int32_t TotalScoreFor(std::int32_t alu, std::int32_t fpu, std::int32_t mt);

struct BenchmarkState;

// Sets MtScore and TotalScore from the current totals. The caller holds MtResultsLock.
void FinalScoring(BenchmarkState& state);
