#pragma once
// The single-thread tests of a benchmark run, in run order: the ALU tests (results into
// AluResults), then the FPU tests (into FpuResults). Built from the workload records.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bench/workload_records.h"

struct SingleThreadTest {
    std::function<std::int32_t()> workload;  // returns its elapsed milliseconds
    std::int32_t numerator;
};

// The tests of a record list, in its order (the list must outlive them).
std::vector<SingleThreadTest> SingleThreadTestsOf(WorkloadList records);

// Tests of the driver put substitute workloads in.
extern std::array<SingleThreadTest, WorkloadCount> SingleThreadTests;

// Who hears a group's run: a test about to start and its result, by test index.
struct GroupRunWatch {
    std::function<void(std::size_t test)> started;
    std::function<void(std::size_t test, std::int32_t result)> done;
};

// Runs one group: tests[first + i] for each of its results in order, each result numerator div
// the elapsed milliseconds (0 ms throws EDivByZero, which ends the run there), each time into
// ms[first + i]. Returns the group's score.
std::int32_t RunSingleThreadGroup(std::span<const SingleThreadTest> tests, std::size_t first,
                                  std::span<std::int32_t> results, std::span<std::int32_t> ms,
                                  const GroupRunWatch& watch);
