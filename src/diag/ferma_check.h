#pragma once
// One step of the Ferma test: powers of 64-bit integers compared through two 32-bit sums that
// must be equal. Qt-free.
#include <cstdint>
#include <functional>

using PowerFunction = std::int64_t (*)(std::int64_t base, std::int64_t exponent);

// Iterations run while i < this limit, so a step is one fewer.
inline constexpr std::int32_t FermaIterationLimit = 2000000;

// Runs the iterations i = 1 while i < limit of step `step` with `power` (PowerInt64 in the test);
// calls onMismatch after every iteration whose two sums differ. Returns the number of mismatches.
std::int32_t FermaStep(std::int32_t step, std::int32_t limit, PowerFunction power,
                       const std::function<void()>& onMismatch);
