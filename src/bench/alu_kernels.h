#pragma once
// Single passes of the integer kernels, so that the workloads and the tests run the same code.
#include <cstdint>

// Running values of the Fibonacci kernel; they carry over from block to block.
struct FibonacciState {
    std::uint64_t prev = 1;
    std::uint64_t cur = 2;
    std::uint64_t total = 4;
};
// Eight steps of: older := prev; prev := cur; cur := older + prev; total := total + cur.
void FibonacciBlock(FibonacciState& state);

struct FactorialFormulaState {
    std::uint64_t n = 0;
    std::uint64_t f = 1;
};
// n := 0, f := 1, then four steps of {n := n + 1; f := f * n} until n >= 36.
void FactorialFormulaPass(FactorialFormulaState& state);

// One search for k^e + j^e = i^e over i, j, k in 1..30 and e in 3..9; true if one was found.
bool FermaFormulaSearch();

// The exchange sort works on elements 1 to last; element 0 and those above last stay untouched.
inline constexpr std::int32_t QsortLast = 30000;
void QsortFill(std::int64_t* elements, std::int32_t last = QsortLast);  // 1, 2, ..., last
// One pass over the whole range, exchanging neighbours that are in ascending order; returns the
// number of exchanges.
std::int32_t QsortPass(std::int64_t* elements, std::int32_t last = QsortLast);
// Passes until one makes no exchange.
void QsortKernel(std::int64_t* elements, std::int32_t last = QsortLast);
