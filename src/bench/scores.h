#pragma once
// The score of a group of results.
#include <cstdint>
#include <span>

// The truncated mean of a group's results.
std::int32_t ScoreOf(std::span<const std::int32_t> results);
