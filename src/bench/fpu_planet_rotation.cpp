/*
 * Rotates one fixed point through 360 angles, 15,000 times over, and discards the results.
 */
#include "bench/fpu_kernels.h"
#include "bench/workloads.h"

namespace {
constexpr std::int32_t PlanetPasses = 15'000;
constexpr std::int32_t PlanetAngles = 360;  // whole radians 0 to 359
constexpr long double PlanetStart = 1.1L;
}  // namespace

void PlanetRotationKernel() {
    for (std::int32_t pass = 0; pass < PlanetPasses; ++pass) {
        long double x0 = PlanetStart;
        long double y0 = PlanetStart;
        KeepAlive(x0);
        KeepAlive(y0);
        // Each angle starts again from (x0, y0), so rounding errors never carry from one angle to
        // the next.
        for (std::int32_t a = 0; a < PlanetAngles; ++a) {
            PlanetPoint p = RotateThreeTimes(a, x0, y0);
            KeepAlive(p.x);
            KeepAlive(p.y);
        }
    }
}
