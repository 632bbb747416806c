#pragma once
// The stress run's watch: once a second, what was verified in that second, each thread's core
// clock, the hottest temperature and the kernel's throttle count, and the errors so far; and what
// a run's seconds add up to. Qt-free.
#include <cstdint>
#include <optional>
#include <vector>

struct StressSecond {
    double endsAt = 0;   // seconds from the start of the run
    double seconds = 0;  // its length: 1, but for the last one, which ends with the run
    std::uint64_t bytesVerified = 0;              // in this second
    std::vector<double> clockMhz;                 // per thread; 0 where a thread gave no figure
    std::optional<double> celsius;                // the hottest sensor, where the kernel offers any
    std::optional<std::uint64_t> throttleEvents;  // counted by the kernel since the run began
    std::uint64_t errors = 0;                     // all so far

    // The slowest thread's clock: one core held back is what a burn-in looks for.
    std::optional<double> LowestClockMhz() const;
};

// A clock below this share of its start-of-run value...
inline constexpr double kThrottledClockShare = 0.85;
// ...for this long is reported as throttled (the verdict stays about errors).
inline constexpr double kThrottledSeconds = 10;

struct StressWatch {
    std::optional<double> startMhz;  // the first second's lowest clock
    std::optional<double> lowestMhz;
    double lowestAt = 0;  // seconds from the start, the end of that second
    std::optional<double> coolestCelsius, hottestCelsius;
    std::optional<std::uint64_t> throttleEvents;
    double longestSlowSeconds = 0;  // the longest run of seconds below kThrottledClockShare

    bool Throttled() const { return longestSlowSeconds >= kThrottledSeconds; }
    // The lowest clock as a percentage of the start value; nothing without both.
    std::optional<double> HeldPercent() const;
};

// Seconds without a clock figure neither extend nor break a slow stretch.
StressWatch SummariseWatch(const std::vector<StressSecond>& timeline);
