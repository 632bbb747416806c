/*
 * Repeats one inlined running product in extended precision; the exported single pass runs the
 * same code on a state its caller supplies.
 */
#include "bench/fpu_kernels.h"
#include "bench/workloads.h"

namespace {

constexpr std::int32_t FactorialFpuPasses = 5'500'000;
constexpr std::int32_t FactorialFpuLast = 36;
constexpr long double FactorialFpuStart = 1.1L;

inline void FactorialFpuStep(FactorialFpuState& s) {
    s.n += 1;
    KeepAlive(s.n);
    s.f *= s.n;
    KeepAlive(s.f);
}

// Inlined into the kernel so that the running values stay in registers.
[[gnu::always_inline]] inline void Pass(FactorialFpuState& state) {
    state.f = FactorialFpuStart;
    state.n = 0;
    KeepAlive(state.f);
    KeepAlive(state.n);
    // The test follows each block of three steps, so n = 36 still goes round and a pass ends at n
    // = 39 with f near 1.1 x 39!.
    do {
        FactorialFpuStep(state);
        FactorialFpuStep(state);
        FactorialFpuStep(state);
    } while (state.n <= FactorialFpuLast);
}

}  // namespace

void FactorialFpuPass(FactorialFpuState& state) {
    Pass(state);
}

void FactorialFpuKernel() {
    FactorialFpuState state;
    for (std::int32_t pass = 0; pass < FactorialFpuPasses; ++pass) {
        Pass(state);
    }
}
