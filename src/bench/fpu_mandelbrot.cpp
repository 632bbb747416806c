#include "bench/fpu_kernels.h"
#include "bench/workloads.h"

namespace {

constexpr std::int32_t MandelbrotPasses = 25'000'000;
constexpr std::int32_t MandelbrotStepCap = 9000;
constexpr long double EscapeRadiusSquared = 4.0L;

struct MandelbrotPoint {
    long double x;
    long double y;
    long double cx;
    long double cy;
};

inline void MandelbrotStep(MandelbrotPoint& p, std::int32_t& count) {
    const long double t = p.x;
    p.x = p.x * p.x - p.y * p.y + p.cx;
    KeepAlive(p.x);
    p.y = t * 2.0L * p.y + p.cy;
    KeepAlive(p.y);
    count += 1;
    KeepAlive(count);
}

// Counting the tests costs nothing in the kernel: the count is never kept alive there, so the
// compiler drops it.
[[gnu::always_inline]] inline MandelbrotCounts Pass() {
    MandelbrotPoint p{1.0L, 1.0L, 1.0L, 1.0L};
    std::int32_t count = 0;
    KeepAlive(p.x);
    KeepAlive(p.y);
    KeepAlive(count);
    std::int32_t tests = 0;
    for (;;) {
        ++tests;
        if (p.x * p.x + p.y * p.y >= EscapeRadiusSquared || count > MandelbrotStepCap) {
            break;
        }
        // The products of the test are not shared with the first step.
        KeepAlive(p.x);
        KeepAlive(p.y);
        MandelbrotStep(p, count);
        MandelbrotStep(p, count);
        MandelbrotStep(p, count);
        MandelbrotStep(p, count);
        MandelbrotStep(p, count);
    }
    return {count, tests};
}

}  // namespace

MandelbrotCounts MandelbrotPass() {
    return Pass();
}

void MandelbrotKernel() {
    for (std::int32_t pass = 0; pass < MandelbrotPasses; ++pass) {
        Pass();
    }
}
