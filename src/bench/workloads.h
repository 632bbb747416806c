#pragma once
// The sixteen single-thread workloads (each returns its elapsed milliseconds) and the kernels that
// the multi-thread workers run unchanged.
#include <cstdint>

std::int32_t TestFibonacci();
std::int32_t TestFactorialFormula();
std::int32_t TestFermaFormula();
std::int32_t TestBruteForce();
std::int32_t TestQsort();
std::int32_t TestMatrixAddition();
std::int32_t TestMatrixMultiply();
std::int32_t TestEightQueens();

std::int32_t TestHyperbolicCosecant();
std::int32_t TestHyperbolicTangent();
std::int32_t TestDigitPi();
std::int32_t TestMandelbrot();
std::int32_t TestPlanetRotation();
std::int32_t TestFactorialFpu();
std::int32_t TestPrime();
std::int32_t TestDigitE();

// Kernels shared with the multi-thread workers: the whole work of the twin, without timing or series.
void FactorialFormulaKernel();
void FermaFormulaKernel();
void EightQueensKernel();  // uses a board of its own on the heap
void MatrixAdditionKernel();  // relaxed atomic loads and stores on MatrixA, MatrixB
void HyperbolicCosecantKernel();
void MandelbrotKernel();
void PlanetRotationKernel();
void PrimeKernel();
