#pragma once
// The two matrices of the matrix workloads: 1000 x 1000 signed 32-bit integers, row by row, zero
// at start. The workloads write MatrixA and only read MatrixB, so both stay zero for good.
#include <cstdint>

inline constexpr int MatrixSize = 1000;
using Matrix = std::int32_t[MatrixSize][MatrixSize];

extern Matrix MatrixA;
extern Matrix MatrixB;

// One pass of each workload over the given matrices (the workloads pass MatrixA and MatrixB).
// Every element is read and written with relaxed atomic loads and stores, as the multi-thread
// addition shares the matrices between its instances.
// a[row][column] := a[row][column] + b[row][column] for every element, row by row.
void MatrixAdditionPass(Matrix& a, Matrix& b);
// For i, j in 0..997: a[i][j] := a[i][j] b[i][j] + a[i][j+1] b[i+1][j] + a[i][j+2] b[i+2][j],
// in place, row by row; the last two rows and columns are never written.
void MatrixMultiplyPass(Matrix& a, Matrix& b);
