#include "bench/keep_alive.h"
#include "bench/newton_sqrt.h"

namespace {
constexpr int NewtonSteps = 81;
}

long double NewtonSqrt(long double x) {
    if (!(x > 0.0L)) {  // NaN included
        return 0.0L;
    }
    long double r = 4.0L;
    KeepAlive(r);  // the first step divides by r too, not by a known power of two
    for (int step = 0; step < NewtonSteps; ++step) {
        r = (x / r + r) / 2.0L;
        KeepAlive(r);
    }
    return r;
}
