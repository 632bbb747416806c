#pragma once
// Pieces of the floating-point kernels, so that the workloads and the tests run the same code.
// Every value is extended (long double) unless its type says otherwise.
#include <cstdint>

#include "bench/keep_alive.h"
#include "bench/newton_sqrt.h"
#include "platform/x87.h"

// -1, 0 or +1.
inline std::int32_t Sign(std::int32_t v) {
    return (v > 0) - (v < 0);
}

// cos((S(a b + 1) sgn(signOf) + 1) / divisor), the root before the sign.
inline long double SignedRootCosine(std::int32_t a, std::int32_t b, std::int32_t signOf,
                                    std::int32_t divisor) {
    const long double root = NewtonSqrt(a * b + 1);
    return platform::X87Cos((root * Sign(signOf) + 1.0L) / divisor);
}

// cos((cos(angle) S(a b + 1) + 1) / divisor), the inner cosine before the root.
inline long double CosineRootCosine(std::int32_t angle, std::int32_t a, std::int32_t b,
                                    std::int32_t divisor) {
    const long double cosine = platform::X87Cos(angle);
    const long double root = NewtonSqrt(a * b + 1);
    return platform::X87Cos((cosine * root + 1.0L) / divisor);
}

// The six discarded values of one hyperbolic cosecant iteration, handed to sink in order.
// Every value starts from fresh copies of the counters, so that nothing computed for one value
// (a product, a sign, a conversion) is reused by another or hoisted out of the inner loops.
template <class Sink>
void HyperbolicCosecantIteration(std::int32_t i, std::int32_t j, std::int32_t k, Sink&& sink) {
    const auto fresh = [](std::int32_t counter) {
        KeepAlive(counter);
        return counter;
    };
    sink(SignedRootCosine(fresh(k), fresh(k), fresh(k), fresh(k)));
    sink(CosineRootCosine(fresh(j), fresh(j), fresh(j), fresh(j)));
    sink(SignedRootCosine(fresh(i), fresh(i), fresh(i), fresh(i)));
    sink(CosineRootCosine(fresh(k), fresh(j), fresh(i), fresh(i)));
    sink(SignedRootCosine(fresh(j), fresh(k), fresh(i), fresh(i)));
    sink(SignedRootCosine(fresh(k), fresh(j), fresh(i), fresh(i)));
}

// (e^x - e^-x) / (e^-x + e^x) with four exponentials, in this order.
inline long double HyperbolicTangent(long double x) {
    using platform::X87Exp;
    const long double a = X87Exp(x);
    const long double b = X87Exp(-x);
    const long double numerator = a - b;
    const long double a2 = X87Exp(x);
    const long double b2 = X87Exp(-x);
    const long double denominator = b2 + a2;
    return numerator / denominator;
}

struct PlanetPoint {
    long double x;
    long double y;
};

// The point (x0, y0) rotated three times in a row by the angle a (radians), with a fresh cosine
// and sine for every product: 12 calls in the order cos, sin, sin, cos, ...
inline PlanetPoint RotateThreeTimes(std::int32_t a, long double x0, long double y0) {
    using platform::X87Cos;
    using platform::X87Sin;
    PlanetPoint p{x0, y0};
    for (int turn = 0; turn < 3; ++turn) {
        long double t = X87Cos(a) * p.x;
        const long double x = t - X87Sin(a) * p.y;
        t = X87Sin(a) * p.x;
        const long double y = X87Cos(a) * p.y + t;
        p = {x, y};
    }
    return p;
}

struct MandelbrotCounts {
    std::int32_t steps;
    std::int32_t tests;  // escape tests made
};
// One pass from x = y = cx = cy = 1: the escape test, then five steps, until the point escapes
// or more than 9000 steps were made.
MandelbrotCounts MandelbrotPass();

struct FactorialFpuState {
    long double f = 1.1L;
    std::int32_t n = 0;
};
// f := 1.1, n := 0, then three steps of {n := n + 1; f := f n} until n > 36.
void FactorialFpuPass(FactorialFpuState& state);

// The sum of 1 / FactorialInt64(k) for k = 1 to 40.
long double DigitEPass();
// n! modulo 2^64 for n >= 1 (1 for n < 1), as a signed number.
std::int64_t FactorialInt64(std::int64_t n);

// The sum of (-1)^n / (2n + 1) in doubles for n = 1 up to lastTerm, four terms per block, with
// the continuation test after each block.
double DigitPiSeries(std::int32_t lastTerm);

// Trial division of n by 3, 5, 9, 11, 15, 17, ... while below the limit whole part of
// NewtonSqrt(n) + 1 (the second divisor of a pair is tried even when it is not below); stops at
// the first divisor found. tried(d) sees every divisor before it is tried.
template <class OnDivisor>
void PrimeProbeWith(std::int32_t n, OnDivisor&& tried) {
    if (n % 2 == 0) {
        return;
    }
    const auto root = static_cast<double>(NewtonSqrt(n));
    const std::int64_t limit = static_cast<std::int64_t>(root) + 1;  // truncated
    std::int32_t d = 3;
    KeepAlive(d);  // otherwise the first test becomes a multiplication instead of a division
    while (d < limit) {
        tried(d);
        if (n % d == 0) {
            return;
        }
        d += 2;
        KeepAlive(d);
        tried(d);
        if (n % d == 0) {
            return;
        }
        d += 4;
        KeepAlive(d);
    }
}

void PrimeProbe(std::int32_t n);
