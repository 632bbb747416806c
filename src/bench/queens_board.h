#pragma once
// The 8 Queens board: 900 x 900 one-byte cells, rows and columns numbered from 1.
inline constexpr int QueensBoardSize = 900;
inline constexpr char QueensFree = 'o';
inline constexpr char QueensQueen = 'Q';
inline constexpr char QueensAttacked = 'A';

struct QueensBoard {
    char cells[QueensBoardSize][QueensBoardSize];

    char At(int row, int column) const { return cells[row - 1][column - 1]; }
};

// One pass: clear every cell to free, then from row 2 on put a queen on every cell that is neither
// a queen nor attacked and mark its column and row (not its diagonals) as attacked.
void EightQueensPass(QueensBoard& board);
