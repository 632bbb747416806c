#include "bench/fpu_kernels.h"

std::int64_t FactorialInt64(std::int64_t n) {
    // Unsigned so that the products wrap modulo 2^64; from 21! on some come out negative.
    std::uint64_t f = 1;
    std::int64_t i = 0;
    do {
        i += 1;
        f *= static_cast<std::uint64_t>(i);
        KeepAlive(f);
    } while (i < n);
    return static_cast<std::int64_t>(f);
}
