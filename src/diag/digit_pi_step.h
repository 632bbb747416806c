#pragma once
// The load of one step of the Pi test: extended-precision sums on the x87 unit beside an integer
// doubling chain whose end state is known in advance. Qt-free.
#include <cstdint>

inline constexpr std::uint32_t DigitPiIterations = 1385447424;

// Runs the loop `iterations` times and returns the chain's error value: 0 on a correct processor
// once the loop has run 33 times or more. The floating-point sums are the load and are never
// examined.
std::int32_t DigitPiLoop(std::uint32_t iterations);
