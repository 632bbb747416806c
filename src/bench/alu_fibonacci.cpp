/*
 * Times 648 million Fibonacci steps, 81 million blocks of eight, with sums that wrap modulo 2^64.
 */
#include "bench/alu_kernels.h"
#include "bench/keep_alive.h"
#include "bench/workloads.h"

namespace {

constexpr std::int32_t FibonacciBlocks = 81'000'000;

inline void FibonacciStep(FibonacciState& s) {
    const std::uint64_t older = s.prev;
    s.prev = s.cur;
    // s.prev already holds the former cur here, so the state (1, 2, 4) becomes (2, 3, 7), then (3,
    // 5, 12).
    s.cur = older + s.prev;
    KeepAlive(s.cur);
    s.total += s.cur;
    KeepAlive(s.total);
}

// Inlined into the kernel so that the running values stay in registers.
[[gnu::always_inline]] inline void Block(FibonacciState& state) {
    FibonacciStep(state);
    FibonacciStep(state);
    FibonacciStep(state);
    FibonacciStep(state);
    FibonacciStep(state);
    FibonacciStep(state);
    FibonacciStep(state);
    FibonacciStep(state);
}

}  // namespace

void FibonacciBlock(FibonacciState& state) {
    Block(state);
}

void FibonacciKernel() {
    FibonacciState state;
    // Hides the known starting values from the optimiser, so the sequence cannot be worked out
    // beforehand.
    KeepAlive(state.prev);
    KeepAlive(state.cur);
    KeepAlive(state.total);
    for (std::int32_t block = 0; block < FibonacciBlocks; ++block) {
        Block(state);
    }
}
