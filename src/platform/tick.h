#pragma once
// Millisecond tick counter, a nanosecond clock for intervals too short for it, and sleep.
#include <cstdint>

namespace platform {

// Milliseconds of CLOCK_MONOTONIC, low 32 bits. Differences are taken modulo 2^32.
std::uint32_t GetTickCount();

// Elapsed milliseconds between two readings, read as a signed 32-bit number.
inline std::int32_t TickDifference(std::uint32_t start, std::uint32_t end) {
    return static_cast<std::int32_t>(end - start);
}

// Tests replace the counter; nullptr restores the real one. The source may be called from any
// thread.
using TickSource = std::uint32_t (*)();
void SetTickSource(TickSource source);

// Nanoseconds of CLOCK_MONOTONIC, for intervals of a millisecond or less. Tests replace it as
// they replace the tick counter; nullptr restores the real one.
std::uint64_t GetNanoseconds();
using NanosecondSource = std::uint64_t (*)();
void SetNanosecondSource(NanosecondSource source);

void Sleep(std::uint32_t milliseconds);

}  // namespace platform
