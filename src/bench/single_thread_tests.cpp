#include "bench/single_thread_tests.h"

#include "bench/workloads.h"

std::array<SingleThreadTest, 16> SingleThreadTests{{
    {"Panel25", TestFibonacci, 17'000'000},
    {"Panel26", TestFactorialFormula, 17'000'000},
    {"Panel27", TestFermaFormula, 17'000'000},
    {"Panel28", TestBruteForce, 21'000'000},
    {"Panel29", TestMatrixAddition, 15'000'000},
    {"Panel30", TestMatrixMultiply, 15'000'000},
    {"Panel31", TestQsort, 17'000'000},
    {"Panel32", TestEightQueens, 15'000'000},
    {"Panel33", TestHyperbolicCosecant, 19'000'000},
    {"Panel34", TestHyperbolicTangent, 16'000'000},
    {"Panel35", TestDigitPi, 15'000'000},
    {"Panel36", TestMandelbrot, 15'000'000},
    {"Panel37", TestPlanetRotation, 15'000'000},
    {"Panel38", TestFactorialFpu, 16'000'000},
    {"Panel39", TestPrime, 20'000'000},
    {"Panel40", TestDigitE, 18'000'000},
}};
