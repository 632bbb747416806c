#include "bench/power_int64.h"

#include <cstdint>

#include "bench/keep_alive.h"

std::int64_t PowerInt64(std::int64_t base, std::int64_t exponent) {
    // Unsigned so that the products wrap modulo 2^64 instead of overflowing.
    const auto factor = static_cast<std::uint64_t>(base);
    std::uint64_t result = factor;
    for (std::int64_t i = 1; i < exponent; ++i) {
        result *= factor;
        KeepAlive(result);  // every call does its multiplications, none merged into a power
    }
    return static_cast<std::int64_t>(result);
}
