#pragma once
// The load of one step of the Pi test: extended-precision sums on the x87 unit beside an integer
// doubling chain whose end state is known in advance. Qt-free.
#include <cstdint>

inline constexpr std::uint32_t DigitPiIterations = 1385447424;

// Test seam, never set by a real run: WrongSum starts the rising sum one increment too high, as a
// processor that miscalculated one addition would leave it.
enum class DigitPiSeam { None, WrongSum };

// Runs the loop `iterations` times and returns the error value: 0 on a correct processor once the
// loop has run 33 times or more. The chain's end state adds to it as it always did; each of the
// two sums that does not end at its exact value (1 + iterations and 1 - iterations: integers far
// below 2^64, so exact in the extended format) adds one more.
std::int32_t DigitPiLoop(std::uint32_t iterations, DigitPiSeam seam = DigitPiSeam::None);
