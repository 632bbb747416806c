#pragma once
// Results and scores of the single-thread phase of a benchmark run.
#include <array>
#include <cstdint>
#include <span>

#include "bench/workload_records.h"

extern std::array<std::int32_t, AluCount> AluResults;
extern std::array<std::int32_t, FpuCount> FpuResults;

// Written on the user-interface thread under MtResultsLock, because the workers' final scoring
// reads them under that lock.
extern std::int32_t AluScore;
extern std::int32_t FpuScore;

// The truncated mean of a group's results.
std::int32_t ScoreOf(std::span<const std::int32_t> results);
