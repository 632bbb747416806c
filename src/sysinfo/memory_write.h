#pragma once
// The "Mem write" figure of the start-up sequence.
#include <cstddef>
#include <cstdint>

#include "bench/work_buffer.h"

// One sweep: 1 stored into `elements` 8-byte elements from `block` (a multiple of 128), each as
// its low then its high 32-bit half, 1 KiB per loop iteration.
void MemoryWriteSweep(std::int64_t* block, std::size_t elements);

// Millions of bytes per second of MemoryWriteSweep: the middle of MemoryFigureRounds rounds of
// sweeps, the block flushed from the caches before each sweep where the processor can
// (memory_rounds.h).
// Leaves 1 in those elements.
std::int32_t MeasureMemoryWrite(std::int64_t* block = WorkBuffer, std::size_t elements = 2097152);
