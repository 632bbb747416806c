#pragma once
// The compute tests of the diagnostic. Each returns the errors it found in this call: the Ferma
// test its mismatches, the Pi test the number of its steps whose error value was above 0. The
// parameters exist so that a test can run them small or with a faulty power function; the driver
// uses the defaults.
#include <cstdint>

#include "bench/power_int64.h"
#include "diag/digit_pi_step.h"
#include "diag/ferma_check.h"

std::int64_t DiagFermaFormula(PowerFunction power = &PowerInt64,
                              std::int32_t iterationLimit = FermaIterationLimit);
// wrongSumStep: test seam, the step (0 to 99) whose rising sum is made wrong; -1 in real runs.
std::int64_t DiagDigitPi(std::uint32_t iterations = DigitPiIterations,
                         std::int32_t wrongSumStep = -1);

// One step of the Pi test: the loop, then message processing, and the error value in the status
// line when it is above 0. Returns the error value.
std::int32_t DigitPiStep(std::uint32_t iterations = DigitPiIterations,
                         DigitPiSeam seam = DigitPiSeam::None);
