#pragma once
// The kernels of the sixteen single-thread workloads: the whole work of each, without timing or
// sweep. The multi-thread workers run eight of them unchanged. The records (workload_records.h)
// say how each is timed.
#include <cstdint>

void FibonacciKernel();
void FactorialFormulaKernel();
void FermaFormulaKernel();
void BruteForceKernel();
void QsortPrepare();           // fills WorkBuffer: each run sorts the same data
void QsortWorkBufferKernel();  // sorts WorkBuffer
void MatrixAdditionKernel();   // relaxed atomic loads and stores on MatrixA, MatrixB
void MatrixMultiplyKernel();
void EightQueensKernel();  // uses a board of its own on the heap

void HyperbolicCosecantKernel();
void HyperbolicTangentKernel();
void DigitPiKernel();
void MandelbrotKernel();
void PlanetRotationKernel();
void FactorialFpuKernel();
void PrimeKernel();
void DigitEKernel();
