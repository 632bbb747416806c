#pragma once
// The sweeps of the cache and memory pattern tests. They know nothing of the window: the caller
// hands them the elements, the stop flag and, for the memory read-back kernel, what to do before
// each pass. Every element access is a volatile 64-bit store or load, because the memory traffic
// itself is the load these tests put on the machine.
#include <cstdint>
#include <functional>

// Groups are stored and loaded from their highest element down.
inline constexpr std::int32_t CacheGroupElements = 4;
inline constexpr std::int32_t RamGroupElements = 16;

// Elements the memory tests sweep (8 MiB).
inline constexpr std::int32_t RamSweepElements = 1048576;

// One cache sweep over sizeBytes div 8 elements rounded up to whole groups, at least one group.
// `stop` is read after every group; once it is true the sweep ends there.
void CacheWriteSweep(volatile std::int64_t* elements, std::int32_t sizeBytes, std::int64_t pattern,
                     const volatile bool& stop);

// The same walk with loads; returns the number of elements that differed from pattern.
std::int32_t CacheReadSweep(const volatile std::int64_t* elements, std::int32_t sizeBytes,
                            std::int64_t pattern, const volatile bool& stop);

// extra + 1 uninterrupted passes storing 1 over count elements (at least one group); none when
// extra is negative. Each pass's lines are flushed from the caches after it, so that its stores
// reach memory and the next pass fetches the lines from there.
void RamWriteSweep(volatile std::int64_t* elements, std::int32_t count, std::int32_t extra);

// Runs before each read-back pass with the count of the passes before it, as a 32-bit count.
using RamPassHook = std::function<void(std::int32_t errorsSoFar)>;

// Fills count elements with 1, then extra + 1 passes counting the elements that no longer hold 1
// (none when extra is negative). Before each pass, after its hook, the elements are flushed from
// the caches: every pass reads them back from memory. Returns every mismatch of the call, the last
// pass's included, without the 32-bit wrap of the count the hook sees.
std::int64_t RamReadSweep(volatile std::int64_t* elements, std::int32_t count, std::int32_t extra,
                          const RamPassHook& beforePass);
