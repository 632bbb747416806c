#pragma once
#include <cstdint>

// base to the power exponent modulo 2^64: base, then exponent - 1 wrapping multiplications.
std::int64_t PowerInt64(std::int64_t base, std::int64_t exponent);
