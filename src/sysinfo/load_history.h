#pragma once
// The load chart's samples, kept for the whole run (they survive hiding and showing the page).
// Each entry is 100 minus a load percentage: the row at which the chart draws that sample.
#include <array>
#include <cstdint>

inline constexpr int LoadHistoryLength = 146;  // columns 0 to 145
using LoadHistoryArray = std::array<std::uint8_t, LoadHistoryLength>;

// Owned by the window that charts them.
struct LoadSamples {
    LoadHistoryArray LoadHistory{};     // zero until written
    std::int32_t LoadHistoryPos = 0;    // where the next sample goes, once wrapped
    std::int32_t LoadSamplesTaken = 0;  // samples recorded so far, counted up to LoadHistoryLength

    // Stores a load of 0 to 100 percent at LoadHistoryPos (which wraps to 0 once it has passed
    // 145) and advances the position. Returns the new position P, 1 to 146: the newest sample
    // sits in column P - 1.
    int RecordLoadSample(int load);
};
