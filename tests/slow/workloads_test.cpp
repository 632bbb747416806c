// The sixteen workloads at full size: each takes seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/matrices.h"
#include "bench/work_buffer.h"
#include "bench/workload_records.h"
#include "support/stepping_ticks.h"

namespace {

const WorkloadRecord& Record(std::string_view name) {
    for (const WorkloadRecord& record : WorkloadRecords) {
        if (record.name == name) return record;
    }
    throw std::invalid_argument("no workload named " + std::string(name));
}

std::int32_t TimeWorkloadNamed(std::string_view name) {
    return TimeSingleThread(Record(name));
}

struct WorkloadCase {
    const char* name;
    std::int32_t readPassesInside;  // memory read passes between the two tick readings
};

class WorkloadFrameTest : public testing::TestWithParam<WorkloadCase> {};

// Every tick reading advances the counter by 1 ms, and every memory read pass reads it twice, so
// the elapsed time counts the passes of the series run inside the timed interval.
TEST_P(WorkloadFrameTest, ReturnsTheTicksBetweenItsFirstAndLastReading) {
    SteppingTicks ticks(1);
    EXPECT_EQ(TimeWorkloadNamed(GetParam().name), 1 + 2 * GetParam().readPassesInside);
}

constexpr std::int32_t Series = 6;

INSTANTIATE_TEST_SUITE_P(
    All, WorkloadFrameTest,
    testing::Values(WorkloadCase{"Fibonacci", Series}, WorkloadCase{"FactorialFormula", Series},
                    WorkloadCase{"FermaFormula", Series}, WorkloadCase{"BruteForce", Series},
                    WorkloadCase{"MatrixAddition", 0}, WorkloadCase{"MatrixMultiply", 0},
                    WorkloadCase{"Qsort", 0}, WorkloadCase{"EightQueens", 0},
                    WorkloadCase{"HyperbolicCosecant", Series},
                    WorkloadCase{"HyperbolicTangent", Series}, WorkloadCase{"DigitPi", Series},
                    WorkloadCase{"Mandelbrot", Series}, WorkloadCase{"PlanetRotation", Series},
                    WorkloadCase{"FactorialFpu", Series}, WorkloadCase{"Prime", Series},
                    WorkloadCase{"DigitE", Series}),
    [](const auto& p) { return std::string(p.param.name); });

// The optimiser must keep every operation of a kernel: each does hundreds of milliseconds of work
// here, and a kernel whose loops were found to have no effect and removed ends in microseconds.
// The bound is far below any real run, so a slow or busy machine does not trip it.
class KernelKeptTest : public testing::TestWithParam<std::size_t> {};

TEST_P(KernelKeptTest, TheKernelAloneStillDoesItsWork) {
    const WorkloadRecord& record = WorkloadRecords[GetParam()];
    if (record.prepare) record.prepare();
    const auto start = std::chrono::steady_clock::now();
    record.kernel();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(5)) << record.name;
}

INSTANTIATE_TEST_SUITE_P(Records, KernelKeptTest, testing::Range<std::size_t>(0, WorkloadCount),
                         [](const auto& p) { return std::string(WorkloadRecords[p.param].name); });

TEST(QsortWorkloadTest, EveryCallSortsFreshDataIntoDescendingOrder) {
    constexpr std::int32_t last = 30000;
    WorkBuffer[0] = -7;
    WorkBuffer[last + 1] = -9;
    TimeWorkloadNamed("Qsort");
    WorkBuffer[5] = 999'999;  // the next call refills before it sorts
    TimeWorkloadNamed("Qsort");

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
    TimeWorkloadNamed("MatrixAddition");
    TimeWorkloadNamed("MatrixMultiply");
    std::int64_t nonZero = 0;
    for (int row = 0; row < MatrixSize; ++row) {
        for (int column = 0; column < MatrixSize; ++column) {
            nonZero += (MatrixA[row][column] != 0) + (MatrixB[row][column] != 0);
        }
    }
    EXPECT_EQ(nonZero, 0);
}

}  // namespace
