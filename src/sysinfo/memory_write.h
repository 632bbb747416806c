#pragma once
// The "Mem write" figure of the start-up sequence.
#include <cstdint>

// Ten sweeps storing 1 into the first 2,097,152 elements of WorkBuffer (16 MiB), in millions of
// bytes per second. Leaves 1 in those elements.
std::int32_t MeasureMemoryWrite();
