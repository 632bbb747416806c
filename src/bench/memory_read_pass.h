#pragma once
// The timed memory read pass and the two fixed series of passes that workloads run.
#include <atomic>
#include <cstdint>

// MiB read per second over blockElements 8-byte elements of WorkBuffer, volume x 8 MiB in all.
std::int32_t MemoryReadPass(std::int32_t blockElements, std::int32_t volume);

// One sweep of the pass over blockElements elements from `block`: the loop the pass times.
void ReadSweep(const std::int64_t* block, std::int32_t blockElements);

// Receives every value the pass reads; read by nobody. Its stores make each read observable.
extern std::atomic<std::int32_t> PassSink;

void CacheSweepTail();
void CacheSweepHead();
