#pragma once
// Timing of the memory figures: best of a few rounds, each a run of whole sweeps that lasts at
// least a few tens of milliseconds by the tick counter.
#include <cstdint>

#include "platform/tick.h"

inline constexpr int MemoryFigureRounds = 3;
inline constexpr std::int32_t MemoryFigureRoundMs = 30;
// Bounds a round whose counter does not advance, so that it still ends: far more than any memory
// moves in a round's time.
inline constexpr std::uint64_t MemoryFigureMaxRoundBytes = 8ull << 30;

// bytesPerSweep x sweeps over the round's elapsed ms, in units of bytesPerUnit per second; the best
// of the rounds. A round also ends when the counter goes back; an interval that is not positive
// counts as 1 ms.
template <class Sweep>
std::int32_t BestRoundFigure(std::uint64_t bytesPerSweep, std::uint64_t bytesPerUnit, Sweep sweep) {
    std::int64_t best = 0;
    for (int round = 0; round < MemoryFigureRounds; ++round) {
        const std::uint32_t start = platform::GetTickCount();
        const std::uint64_t maxSweeps = bytesPerSweep >= MemoryFigureMaxRoundBytes
                                            ? 1
                                            : MemoryFigureMaxRoundBytes / bytesPerSweep;
        std::uint64_t sweeps = 0;
        std::int32_t elapsed = 0;
        do {
            sweep();
            ++sweeps;
            elapsed = platform::TickDifference(start, platform::GetTickCount());
        } while (elapsed >= 0 && elapsed < MemoryFigureRoundMs && sweeps < maxSweeps);
        const std::int64_t ms = elapsed > 0 ? elapsed : 1;
        const long double perSecond =
            static_cast<long double>(bytesPerSweep) * static_cast<long double>(sweeps) * 1000.0L /
            static_cast<long double>(ms) / static_cast<long double>(bytesPerUnit);
        const auto figure = static_cast<std::int64_t>(perSecond);
        if (figure > best) best = figure;
    }
    return static_cast<std::int32_t>(best > INT32_MAX ? INT32_MAX : best);
}
