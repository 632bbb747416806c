#include "bench/fpu_kernels.h"
#include "bench/workloads.h"

namespace {

constexpr std::int32_t TangentC = 120;
constexpr std::int32_t TangentD = 200;
constexpr std::int32_t TangentE = 250;

// A fresh copy of the counter per value, so that no conversion is hoisted out of the inner loop.
void DiscardTangent(std::int32_t x) {
    KeepAlive(x);
    long double value = HyperbolicTangent(x);
    KeepAlive(value);
}

}  // namespace

void HyperbolicTangentKernel() {
    for (std::int32_t c = 1; c <= TangentC; ++c) {
        for (std::int32_t d = 1; d <= TangentD; ++d) {
            for (std::int32_t e = 1; e <= TangentE; ++e) {
                DiscardTangent(e);
                DiscardTangent(d);
                DiscardTangent(c);
            }
        }
    }
}
