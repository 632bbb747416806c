/*
 * Runs the shared six-value iteration 9 x 200 x 200 = 360,000 times, discarding each value through
 * a barrier. Counters start at 1 because they also serve as divisors.
 */
#include "bench/fpu_kernels.h"
#include "bench/workloads.h"

namespace {
constexpr std::int32_t CosecantI = 9;
constexpr std::int32_t CosecantJ = 200;
constexpr std::int32_t CosecantK = 200;
}  // namespace

void HyperbolicCosecantKernel() {
    for (std::int32_t i = 1; i <= CosecantI; ++i) {
        for (std::int32_t j = 1; j <= CosecantJ; ++j) {
            for (std::int32_t k = 1; k <= CosecantK; ++k) {
                HyperbolicCosecantIteration(i, j, k, [](long double value) { KeepAlive(value); });
            }
        }
    }
}
