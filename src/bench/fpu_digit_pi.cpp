#include "bench/fpu_kernels.h"
#include "bench/general_power.h"
#include "bench/workloads.h"

namespace {

constexpr std::int32_t DigitPiTerms = 23'000'000;

// term := (-1)^n as a double; divisor := 2n + 1 as a double; sum := term / divisor + sum, the
// quotient and the sum taken in extended precision and stored as a double. The sum needs no
// barrier of its own: each one feeds the next, the call is opaque and the last sum is kept alive;
// a barrier here would move the double between the x87 stack and an SSE register every term.
inline void AddTerm(double& sum, std::int32_t n) {
    const auto term = static_cast<double>(GeneralPower(-1.0L, n));
    const auto divisor = static_cast<double>(2 * n + 1);
    sum = static_cast<double>(static_cast<long double>(term) / divisor + sum);
}

}  // namespace

double DigitPiSeries(std::int32_t lastTerm) {
    double sum = 0.0;
    std::int32_t n = 0;
    do {
        AddTerm(sum, ++n);
        AddTerm(sum, ++n);
        AddTerm(sum, ++n);
        AddTerm(sum, ++n);
    } while (n < lastTerm);
    return sum;
}

void DigitPiKernel() {
    double sum = DigitPiSeries(DigitPiTerms);
    KeepAlive(sum);
}
