#pragma once
// The sixteen single-thread tests of a benchmark run, in run order: the eight ALU tests (results
// into AluResults), then the eight FPU tests (into FpuResults).
#include <array>
#include <cstdint>
#include <string_view>

struct SingleThreadTest {
    std::string_view panel;
    std::int32_t (*workload)();  // returns its elapsed milliseconds
    std::int32_t numerator;
};

// Tests of the driver put substitute workloads in.
extern std::array<SingleThreadTest, 16> SingleThreadTests;
