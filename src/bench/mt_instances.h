#pragma once
// How many instances of each multi-thread test a benchmark run starts.
#include <cstdint>

struct BenchmarkState;

// The window's rule: four on a machine with exactly four logical processors, two on any other.
unsigned WindowMtInstances(std::uint8_t processorCount);

// The count asked for on the command line (--bench --threads) for the runs that follow; 0 brings
// back the window's rule.
void RequestMtInstances(BenchmarkState& state, unsigned instances);

// The count a run starting now uses; it becomes the latest run's count.
unsigned MtInstancesForRun(BenchmarkState& state, std::uint8_t processorCount);
