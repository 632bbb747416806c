#pragma once
// Timing of the memory figures: the fastest of a few sweeps over a block, each timed alone by the
// nanosecond clock. Before each sweep, outside its timed interval, the block is flushed from
// every cache level, so that every read and every write-allocate of the sweep goes to memory
// whatever the size of the caches; a block of a few MiB then serves where a block several times
// the last-level cache would otherwise be needed. Where the processor cannot flush, the sweeps
// find the block wherever the last one left it.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/cache_flush.h"
#include "platform/tick.h"

// One sweep of the 16 MiB block lasts about a millisecond: one interruption of the thread spoils
// one sweep, and the fastest of ten is still a sweep from memory.
inline constexpr int MemoryFigureSweeps = 10;

// Nanoseconds of the fastest of MemoryFigureSweeps sweeps, at least 1. flushBytes from block are
// flushed before each sweep.
template <class Sweep>
std::uint64_t FastestSweepNanoseconds(const volatile void* block, std::uint64_t flushBytes,
                                      Sweep sweep) {
    std::uint64_t fastest = std::numeric_limits<std::uint64_t>::max();
    for (int i = 0; i < MemoryFigureSweeps; ++i) {
        platform::FlushFromCaches(block, flushBytes);
        const std::uint64_t start = platform::GetNanoseconds();
        sweep();
        fastest = std::min(fastest, platform::GetNanoseconds() - start);
    }
    return std::max<std::uint64_t>(fastest, 1);
}

// bytesPerSweep over the fastest sweep, in units of bytesPerUnit per second (an interval of 0 ns
// counts as 1 ns).
template <class Sweep>
std::int32_t FastestSweepFigure(const volatile void* block, std::uint64_t flushBytes,
                                std::uint64_t bytesPerSweep, std::uint64_t bytesPerUnit,
                                Sweep sweep) {
    const std::uint64_t fastest = FastestSweepNanoseconds(block, flushBytes, sweep);
    const long double perSecond = static_cast<long double>(bytesPerSweep) * 1e9L /
                                  static_cast<long double>(fastest) /
                                  static_cast<long double>(bytesPerUnit);
    return perSecond >= static_cast<long double>(INT32_MAX) ? INT32_MAX
                                                            : static_cast<std::int32_t>(perSecond);
}
