#include "bench/fpu_kernels.h"
#include "bench/workloads.h"

namespace {
constexpr std::int32_t DigitEPasses = 500'000;
constexpr std::int64_t DigitELast = 39;  // the loop ends once k exceeds this: k = 1 to 40

// Inlined into the kernel: one loop of 40 terms per pass, no call of its own.
[[gnu::always_inline]] inline long double Pass() {
    long double e = 0.0L;
    std::int64_t k = 0;
    KeepAlive(k);
    do {
        k += 1;
        KeepAlive(k);
        // Each factorial from scratch; the signed 64-bit value is converted to extended.
        e = 1.0L / static_cast<long double>(FactorialInt64(k)) + e;
        KeepAlive(e);
    } while (k <= DigitELast);
    return e;
}

}  // namespace

long double DigitEPass() {
    return Pass();
}

void DigitEKernel() {
    for (std::int32_t pass = 0; pass < DigitEPasses; ++pass) {
        long double e = Pass();
        KeepAlive(e);
    }
}
