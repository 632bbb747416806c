// The sixteen workloads at full size: each takes seconds.
#include "bench/workloads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bench/matrices.h"
#include "bench/work_buffer.h"
#include "support/stepping_ticks.h"

namespace {

struct WorkloadCase {
    const char* name;
    std::int32_t (*workload)();
    std::int32_t readPassesInside;  // memory read passes between the two tick readings
};

class WorkloadFrameTest : public testing::TestWithParam<WorkloadCase> {};

// Every tick reading advances the counter by 1 ms, and every memory read pass reads it twice, so
// the elapsed time counts the passes of the series run inside the timed interval.
TEST_P(WorkloadFrameTest, ReturnsTheTicksBetweenItsFirstAndLastReading) {
    SteppingTicks ticks(1);
    EXPECT_EQ(GetParam().workload(), 1 + 2 * GetParam().readPassesInside);
}

constexpr std::int32_t Series = 6;

INSTANTIATE_TEST_SUITE_P(
    All, WorkloadFrameTest,
    testing::Values(WorkloadCase{"Fibonacci", TestFibonacci, Series},
                    WorkloadCase{"FactorialFormula", TestFactorialFormula, Series},
                    WorkloadCase{"FermaFormula", TestFermaFormula, Series},
                    WorkloadCase{"BruteForce", TestBruteForce, Series},
                    WorkloadCase{"MatrixAddition", TestMatrixAddition, 0},
                    WorkloadCase{"MatrixMultiply", TestMatrixMultiply, 0},
                    WorkloadCase{"Qsort", TestQsort, 0},
                    WorkloadCase{"EightQueens", TestEightQueens, 0},
                    WorkloadCase{"HyperbolicCosecant", TestHyperbolicCosecant, Series},
                    WorkloadCase{"HyperbolicTangent", TestHyperbolicTangent, Series},
                    WorkloadCase{"DigitPi", TestDigitPi, Series},
                    WorkloadCase{"Mandelbrot", TestMandelbrot, Series},
                    WorkloadCase{"PlanetRotation", TestPlanetRotation, Series},
                    WorkloadCase{"FactorialFpu", TestFactorialFpu, Series},
                    WorkloadCase{"Prime", TestPrime, Series},
                    WorkloadCase{"DigitE", TestDigitE, Series}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(QsortWorkloadTest, EveryCallSortsFreshDataIntoDescendingOrder) {
    constexpr std::int32_t last = 30000;
    WorkBuffer[0] = -7;
    WorkBuffer[last + 1] = -9;
    TestQsort();
    WorkBuffer[5] = 999'999;  // the next call refills before it sorts
    TestQsort();

    std::int32_t wrong = 0;
    for (std::int32_t p = 1; p <= last; ++p) {
        if (WorkBuffer[p] != last + 1 - p && wrong++ < 5) {
            ADD_FAILURE() << "element " << p << " holds " << WorkBuffer[p];
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(WorkBuffer[0], -7);
    EXPECT_EQ(WorkBuffer[last + 1], -9);
    WorkBuffer[0] = 0;
    WorkBuffer[last + 1] = 0;
}

TEST(MatrixWorkloadTest, MatricesHoldOnlyZerosAfterBothWorkloads) {
    TestMatrixAddition();
    TestMatrixMultiply();
    std::int64_t nonZero = 0;
    for (int row = 0; row < MatrixSize; ++row) {
        for (int column = 0; column < MatrixSize; ++column) {
            nonZero += (MatrixA[row][column] != 0) + (MatrixB[row][column] != 0);
        }
    }
    EXPECT_EQ(nonZero, 0);
}

}  // namespace
