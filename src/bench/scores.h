#pragma once
// The score of a group of results.
#include <array>
#include <cstdint>

// The truncated mean of eight results.
std::int32_t ScoreOf(const std::array<std::int32_t, 8>& results);
