/*
 * Computes powers by the cheapest route the exponent allows, falling back to logarithm and
 * exponential only when repeated squaring cannot serve.
 */
#include "bench/general_power.h"

#include <cstdint>

#include "platform/x87.h"

namespace {

constexpr long double LargestWholeExponent = 2147483647.0L;

long double WholePower(long double base, std::int32_t exponent) {
    // Negated as unsigned, since negating the lowest 32-bit value as signed would overflow.
    std::uint32_t bits = exponent < 0 ? 0u - static_cast<std::uint32_t>(exponent)
                                      : static_cast<std::uint32_t>(exponent);
    long double result = 1.0L;
    long double square = base;
    for (;;) {
        // For exponent 5 (binary 101) the result takes base, skips base^2, then takes base^4.
        if (bits & 1u) {
            result *= square;
        }
        bits >>= 1;
        if (bits == 0) {
            break;
        }
        square *= square;
    }
    return exponent < 0 ? 1.0L / result : result;
}

}  // namespace

long double GeneralPower(long double base, long double exponent) {
    if (exponent == 0.0L) {
        return 1.0L;
    }
    if (base == 0.0L && exponent > 0.0L) {
        return 0.0L;
    }
    if (exponent >= -LargestWholeExponent && exponent <= LargestWholeExponent) {
        const auto whole = static_cast<std::int32_t>(exponent);  // in range: truncation is defined
        // True only when truncation lost nothing: 2.5 becomes 2 and goes on to the logarithm.
        if (whole == exponent) {
            return WholePower(base, whole);
        }
    }
    return platform::X87Exp(exponent * platform::X87Ln(base));
}
