#pragma once
// Timing of the memory figures: the middle of a few rounds, each of sweeps over a block. Before
// each sweep, outside its timed interval, the block is flushed from every cache level, so that
// every read and every write-allocate of the sweep goes to memory whatever the size of the
// caches; a block of a few MiB then serves where a block several times the last-level cache would
// otherwise be needed. Where the processor cannot flush, the sweeps find the block wherever the
// last one left it.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/cache_flush.h"
#include "platform/tick.h"

// A round's sweeps are timed one by one by the nanosecond clock and their times added up until
// they reach MemoryRoundNanoseconds: a figure from one short sweep would take the quietest half
// millisecond of the memory bus, a round takes more of what sharing it with the rest of the
// machine leaves. Rounds as long as those of a block past the caches (30 ms) would add a fifth of
// a second to every start, 10 ms rounds a tenth; 5 ms rounds take half that. The middle of
// MemoryFigureRounds rounds counts: the round another process or another machine's traffic slowed
// is left out, and so is the luckiest one, which would put the figure above what memory delivers
// over a longer read (the best of three read a tenth higher than a block past the caches).
inline constexpr int MemoryFigureRounds = 3;
static_assert(MemoryFigureRounds % 2 == 1, "the middle round must be one round");
inline constexpr std::uint64_t MemoryRoundNanoseconds = 5000000;
// A clock that does not move still ends a round.
inline constexpr std::uint64_t MemoryRoundMostSweeps = 1000;

struct MemoryRound {
    std::uint64_t sweeps = 0;
    std::uint64_t nanoseconds = 1;  // at least 1
};

// The middle round by sweeps a nanosecond. flushBytes from block are flushed before each sweep.
// (The bench program tries other lengths of a round.)
template <class Sweep>
MemoryRound MiddleMemoryRound(const volatile void* block, std::uint64_t flushBytes, Sweep sweep,
                              std::uint64_t roundNanoseconds = MemoryRoundNanoseconds) {
    std::array<MemoryRound, MemoryFigureRounds> rounds{};
    for (MemoryRound& r : rounds) {
        r = {0, 0};
        while (r.nanoseconds < roundNanoseconds && r.sweeps < MemoryRoundMostSweeps) {
            platform::FlushFromCaches(block, flushBytes);
            const std::uint64_t start = platform::GetNanoseconds();
            sweep();
            r.nanoseconds += platform::GetNanoseconds() - start;
            ++r.sweeps;
        }
        r.nanoseconds = std::max<std::uint64_t>(r.nanoseconds, 1);
    }
    std::sort(rounds.begin(), rounds.end(), [](const MemoryRound& a, const MemoryRound& b) {
        return a.sweeps * b.nanoseconds < b.sweeps * a.nanoseconds;
    });
    return rounds[MemoryFigureRounds / 2];
}

// bytesPerSweep times the middle round's sweeps over its time, in units of bytesPerUnit per second,
// at most the largest 32-bit number.
template <class Sweep>
std::int32_t MemoryRoundsFigure(const volatile void* block, std::uint64_t flushBytes,
                                std::uint64_t bytesPerSweep, std::uint64_t bytesPerUnit,
                                Sweep sweep,
                                std::uint64_t roundNanoseconds = MemoryRoundNanoseconds) {
    const MemoryRound middle = MiddleMemoryRound(block, flushBytes, sweep, roundNanoseconds);
    const long double perSecond = static_cast<long double>(bytesPerSweep) * middle.sweeps * 1e9L /
                                  static_cast<long double>(middle.nanoseconds) /
                                  static_cast<long double>(bytesPerUnit);
    return perSecond >= static_cast<long double>(INT32_MAX) ? INT32_MAX
                                                            : static_cast<std::int32_t>(perSecond);
}
