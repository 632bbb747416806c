/*
 * Times in-place addition and a three-term multiply on two global matrices. Neither kernel resets
 * MatrixA, so each pass continues from the last one's result.
 */
#include <atomic>

#include "bench/matrices.h"
#include "bench/workloads.h"

Matrix MatrixA{};
Matrix MatrixB{};

namespace {

constexpr std::int32_t MatrixPasses = 900;
constexpr int MultiplyLast = MatrixSize - 2;  // rows and columns 0 to 997 are written

// Relaxed atomics let threads share the matrices without a data race, though one's store can still
// overwrite another's. The reference is not const because atomic_ref needs a modifiable object.
inline std::uint32_t Load(std::int32_t& cell) {
    return static_cast<std::uint32_t>(std::atomic_ref(cell).load(std::memory_order_relaxed));
}

inline void Store(std::int32_t& cell, std::uint32_t value) {
    std::atomic_ref(cell).store(static_cast<std::int32_t>(value), std::memory_order_relaxed);
}

}  // namespace

void MatrixAdditionPass(Matrix& a, Matrix& b) {
    for (int row = 0; row < MatrixSize; ++row) {
        for (int column = 0; column < MatrixSize; ++column) {
            Store(a[row][column], Load(a[row][column]) + Load(b[row][column]));
        }
    }
}

void MatrixMultiplyPass(Matrix& a, Matrix& b) {
    // The bound leaves room for the reads at i + 2 and j + 2. Cells to the right are not yet
    // overwritten, so with distinct matrices each result uses A's values from before the pass.
    for (int i = 0; i < MultiplyLast; ++i) {
        for (int j = 0; j < MultiplyLast; ++j) {
            // Unsigned so that products and sums wrap modulo 2^32.
            const std::uint32_t first = Load(a[i][j]) * Load(b[i][j]);
            const std::uint32_t second = Load(a[i][j + 1]) * Load(b[i + 1][j]);
            const std::uint32_t third = Load(a[i][j + 2]) * Load(b[i + 2][j]);
            Store(a[i][j], first + second + third);
        }
    }
}

void MatrixAdditionKernel() {
    for (std::int32_t pass = 0; pass < MatrixPasses; ++pass) {
        MatrixAdditionPass(MatrixA, MatrixB);
    }
}

void MatrixMultiplyKernel() {
    for (std::int32_t pass = 0; pass < MatrixPasses; ++pass) {
        MatrixMultiplyPass(MatrixA, MatrixB);
    }
}
