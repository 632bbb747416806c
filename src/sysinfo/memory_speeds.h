#pragma once
// "Mem read" and "Mem write": the memory figures of the start-up sequence, over the first 16 MiB
// of WorkBuffer (committed at start, so they cost the process no memory of their own), flushed
// from the caches before each timed sweep.
#include <cstddef>
#include <cstdint>

struct MemorySpeeds {
    std::int32_t read = 0;   // MiB/s
    std::int32_t write = 0;  // millions of bytes/s
    std::uint64_t blockBytes = 0;
    // False where the processor has no flush instruction: the block then stays in a last-level
    // cache that holds it, and the figures are that cache's.
    bool flushed = false;
};

// MiB read per second over the block with the read pass's own sweep, counting the bytes truly
// read: the middle of MemoryFigureRounds rounds of sweeps, each sweep from a flushed block
// (memory_rounds.h).
std::int32_t MeasureBlockRead(const std::int64_t* block, std::size_t elements);

// The write first, so that the read finds the block's own values in memory.
MemorySpeeds MeasureMemorySpeeds();
