#include "diag/digit_pi_step.h"

#include "bench/keep_alive.h"

std::int32_t DigitPiLoop(std::uint32_t iterations, DigitPiSeam seam) {
    long double d = 1.0L;                                         // the increment
    long double u = seam == DigitPiSeam::WrongSum ? 2.0L : 1.0L;  // rising sum
    long double w = 1.0L;                                         // falling sum
    std::uint32_t x = 3;
    std::uint32_t y = 2;
    std::uint32_t k = 4;
    // Opaque from here on, so that nothing of the loop is worked out at build time.
    KeepAlive(d);
    KeepAlive(k);
    for (std::uint32_t n = 0; n < iterations; ++n) {
        u += d;
        w -= d;
        const std::uint32_t p = x;
        x += p;  // wraps: after 32 doublings x is 0
        y = p ^ k;
        // Keep every sum and every link of the chain; both sums stay on the x87 stack. This order
        // of the two barriers costs the fewest register exchanges.
        KeepAlive(w);
        KeepAlive(u);
        KeepAlive(x);
        KeepAlive(y);
    }
    std::uint32_t v = x;
    if (y != 4) ++v;
    if (x != 0) ++v;
    // Every partial sum is an integer below 2^33, so the extended format holds each one exactly.
    const long double count = static_cast<long double>(iterations);
    if (u != 1.0L + count) ++v;
    if (w != 1.0L - count) ++v;
    return static_cast<std::int32_t>(v);
}
