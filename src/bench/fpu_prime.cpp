/*
 * Probes each n from 1 to 2,500,000 for a divisor, ignoring the divisors tried.
 */
#include "bench/fpu_kernels.h"
#include "bench/workloads.h"

namespace {
constexpr std::int32_t PrimeEnd = 2'500'001;  // probes n = 1 while n < this
}

void PrimeProbe(std::int32_t n) {
    PrimeProbeWith(n, [](std::int32_t) {});
}

void PrimeKernel() {
    for (std::int32_t n = 1; n < PrimeEnd; ++n) {
        PrimeProbe(n);
    }
}
