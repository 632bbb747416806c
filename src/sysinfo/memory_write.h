#pragma once
// The "Mem write" figure of the start-up sequence.
#include <cstddef>
#include <cstdint>

#include "bench/work_buffer.h"

// Millions of bytes per second storing 1 into `elements` 8-byte elements from `block` (a multiple
// of 128), each as its low then its high 32-bit half, 1 KiB per loop iteration. Best of
// MemoryFigureRounds rounds; a round repeats whole sweeps until MemoryFigureRoundMs have passed,
// so that one interruption of the thread or one tick of the counter moves it by a few percent at
// most. Leaves 1 in those elements.
std::int32_t MeasureMemoryWrite(std::int64_t* block = WorkBuffer, std::size_t elements = 2097152);
