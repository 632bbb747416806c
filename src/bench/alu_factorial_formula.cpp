/*
 * Times repeated factorials up to 36, each pass restarting from n = 0 and f = 1.
 */
#include "bench/alu_kernels.h"
#include "bench/keep_alive.h"
#include "bench/workloads.h"

namespace {

constexpr std::int32_t FactorialFormulaPasses = 14'000'001;
// Tested only after every fourth step; nine rounds of four end exactly at 36.
constexpr std::uint64_t FactorialFormulaLast = 36;

inline void FactorialStep(FactorialFormulaState& s) {
    s.n += 1;
    KeepAlive(s.n);
    // Unsigned, so the product wraps modulo 2^64, which it first does at 21!.
    s.f *= s.n;
    KeepAlive(s.f);
}

// Inlined into the kernel so that the running values stay in registers.
[[gnu::always_inline]] inline void Pass(FactorialFormulaState& state) {
    state.n = 0;
    state.f = 1;
    KeepAlive(state.n);
    KeepAlive(state.f);
    do {
        FactorialStep(state);
        FactorialStep(state);
        FactorialStep(state);
        FactorialStep(state);
    } while (state.n < FactorialFormulaLast);
}

}  // namespace

void FactorialFormulaPass(FactorialFormulaState& state) {
    Pass(state);
}

void FactorialFormulaKernel() {
    FactorialFormulaState state;
    for (std::int32_t pass = 0; pass < FactorialFormulaPasses; ++pass) {
        Pass(state);
    }
}
