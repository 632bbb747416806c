#pragma once
// The sixteen single-thread tests of a benchmark run, in run order: the eight ALU tests (results
// into AluResults), then the eight FPU tests (into FpuResults). Built from the workload records.
#include <array>
#include <cstdint>
#include <functional>

#include "bench/workload_records.h"

struct SingleThreadTest {
    std::function<std::int32_t()> workload;  // returns its elapsed milliseconds
    std::int32_t numerator;
};

// Tests of the driver put substitute workloads in.
extern std::array<SingleThreadTest, WorkloadCount> SingleThreadTests;
