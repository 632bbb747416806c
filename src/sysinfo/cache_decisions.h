#pragma once
// The start-up series of memory read passes and the cache sizes taken from where their figure
// drops. Qt-free: the decisions are pure functions of the pass figures.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct ReadPassArguments {
    std::int32_t blockElements;
    std::int32_t volume;
};

// Blocks of 8 KiB to 16 MiB; the last one (memory, beyond the caches) gives the "Mem read" figure.
inline constexpr std::array<ReadPassArguments, 12> L2Series{{
    {1024, 600},
    {2048, 350},
    {4096, 200},
    {8192, 200},
    {16384, 100},
    {32768, 100},
    {65536, 100},
    {131072, 100},
    {262144, 80},
    {524288, 50},
    {1048576, 40},
    {2097152, 30},
}};

// Blocks just under 4, 8, 12, ... KiB; the last pass takes part in no decision.
inline constexpr std::array<ReadPassArguments, 11> L1Series{{
    {128, 600},
    {256, 600},
    {510, 600},
    {1020, 600},
    {1530, 600},
    {2040, 300},
    {4090, 300},
    {8190, 200},
    {16380, 200},
    {32760, 200},
    {65500, 200},
}};

using L2Figures = std::array<std::int32_t, L2Series.size()>;
using L1Figures = std::array<std::int32_t, L1Series.size()>;

struct CacheDecision {
    std::int64_t sizeKbyte;  // the size shown, in Kbyte (KiB)
    std::int32_t size;       // bytes for L2, 8-byte elements for L1
    std::int32_t speed;
    // The figure the speed panel ends up showing; none when no drop was found and the panel keeps
    // its initial text.
    std::optional<std::int32_t> speedPanel;
    // The size is what the processor reports rather than where the timing found a drop.
    bool reported = false;

    std::string SizeText() const;  // "8 Kbyte"
};

// The cache ends at the largest block whose figure exceeds 1.37 times the next block's figure.
// Without any drop: 64 KiB, at the figure of the 64 KiB block.
CacheDecision DecideL2(const L2Figures& figures);

// The same with the factor 1.3 over the first ten passes of the L1 series. Without any drop: 1,020
// elements, at l2Speed x 1.3.
CacheDecision DecideL1(const L1Figures& figures, std::int32_t l2Speed);
