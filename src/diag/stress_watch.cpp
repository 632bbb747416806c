/*
 * Reduces clock readings to the slowest thread's figure for each second, then folds a timeline, in
 * time order, into the run's extremes and its longest slow stretch.
 */
#include "diag/stress_watch.h"

#include <algorithm>

std::optional<double> StressSecond::LowestClockMhz() const {
    std::optional<double> lowest;
    for (const double mhz : clockMhz) {
        if (mhz > 0 && (!lowest || mhz < *lowest)) lowest = mhz;
    }
    return lowest;
}

std::optional<double> StressWatch::HeldPercent() const {
    // A missing or non-positive start value gives no percentage, which also rules out a division
    // by zero.
    if (!startMhz || !lowestMhz || *startMhz <= 0) return std::nullopt;
    return 100.0 * *lowestMhz / *startMhz;
}

StressWatch SummariseWatch(const std::vector<StressSecond>& timeline) {
    StressWatch watch;
    double slow = 0;
    for (const StressSecond& second : timeline) {
        if (const auto mhz = second.LowestClockMhz()) {
            // The reference is the first second that has a clock figure, which may come later than
            // the first entry.
            if (!watch.startMhz) watch.startMhz = *mhz;
            if (!watch.lowestMhz || *mhz < *watch.lowestMhz) {
                watch.lowestMhz = *mhz;
                watch.lowestAt = second.endsAt;
            }
            // With a start of 4000 MHz the limit is 3400: 3399 extends the stretch, while exactly
            // 3400 resets it to 0.
            slow = *mhz < kThrottledClockShare * *watch.startMhz ? slow + second.seconds : 0;
            watch.longestSlowSeconds = std::max(watch.longestSlowSeconds, slow);
        }
        if (second.celsius) {
            watch.coolestCelsius =
                std::min(watch.coolestCelsius.value_or(*second.celsius), *second.celsius);
            watch.hottestCelsius =
                std::max(watch.hottestCelsius.value_or(*second.celsius), *second.celsius);
        }
        // The count is cumulative, so the latest figure replaces the earlier one instead of being
        // added.
        if (second.throttleEvents) watch.throttleEvents = second.throttleEvents;
    }
    return watch;
}
