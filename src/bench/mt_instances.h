#pragma once
// How many instances of each multi-thread test a benchmark run starts.
#include <cstdint>

// The window's rule: four on a machine with exactly four logical processors, two on any other.
unsigned WindowMtInstances(std::uint8_t processorCount);

// The count asked for on the command line (--bench --threads) for the runs that follow; 0 brings
// back the window's rule.
void RequestMtInstances(unsigned instances);

// The count a run starting now uses; it becomes the latest run's count.
unsigned MtInstancesForRun(std::uint8_t processorCount);

// The count the latest run started with; 0 before the first run.
unsigned LatestRunMtInstances();
