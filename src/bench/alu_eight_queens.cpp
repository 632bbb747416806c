#include <memory>

#include "bench/queens_board.h"
#include "bench/workloads.h"

namespace {

constexpr std::int32_t EightQueensPasses = 751;
constexpr int FirstScannedRow = 2;  // row 1 is never scanned

// Volatile so that every cell written or read is one byte store or load, as the workload does,
// and no run of stores becomes a block fill.
using Cells = volatile char (*)[QueensBoardSize];

void MarkAttacks(Cells cells, int row, int column) {
    for (int r = row + 1; r <= QueensBoardSize; ++r) {  // down
        cells[r - 1][column - 1] = QueensAttacked;
    }
    for (int c = column + 1; c <= QueensBoardSize; ++c) {  // right
        cells[row - 1][c - 1] = QueensAttacked;
    }
    for (int r = row - 1; r >= 1; --r) {  // up
        cells[r - 1][column - 1] = QueensAttacked;
    }
    for (int c = column - 1; c >= 1; --c) {  // left
        cells[row - 1][c - 1] = QueensAttacked;
    }
}

}  // namespace

void EightQueensPass(QueensBoard& board) {
    const Cells cells = board.cells;
    for (int r = 0; r < QueensBoardSize; ++r) {
        for (int c = 0; c < QueensBoardSize; ++c) {
            cells[r][c] = QueensFree;
        }
    }
    for (int row = FirstScannedRow; row <= QueensBoardSize; ++row) {
        for (int column = 1; column <= QueensBoardSize; ++column) {
            const char cell = cells[row - 1][column - 1];
            if (cell != QueensQueen && cell != QueensAttacked) {
                cells[row - 1][column - 1] = QueensQueen;
                MarkAttacks(cells, row, column);
            }
        }
    }
}

void EightQueensKernel() {
    // On the heap: worker threads run this kernel too, and their stacks need not hold 810,000
    // bytes. Left uninitialised, since every pass first writes every cell.
    const auto board = std::make_unique_for_overwrite<QueensBoard>();
    for (std::int32_t pass = 0; pass < EightQueensPasses; ++pass) {
        EightQueensPass(*board);
    }
}
