#pragma once
// The timed memory read pass and the two fixed series of passes that workloads run.
#include <cstdint>

// MiB read per second over blockElements 8-byte elements of WorkBuffer, volume x 8 MiB in all.
std::int32_t MemoryReadPass(std::int32_t blockElements, std::int32_t volume);

void CacheSweepTail();
void CacheSweepHead();
