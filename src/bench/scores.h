#pragma once
// Results and scores of the single-thread phase of a benchmark run.
#include <array>
#include <cstdint>

extern std::array<std::int32_t, 8> AluResults;
extern std::array<std::int32_t, 8> FpuResults;

// Written on the user-interface thread under MtResultsLock, because the workers' final scoring
// reads them under that lock.
extern std::int32_t AluScore;
extern std::int32_t FpuScore;

// The truncated mean of eight results.
std::int32_t ScoreOf(const std::array<std::int32_t, 8>& results);
