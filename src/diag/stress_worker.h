#pragma once
// One thread of the stress run over its own region.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "diag/stress_errors.h"
#include "diag/stress_run.h"
#include "diag/stress_sweeps.h"

// What the threads share; counters are added to as work is verified.
struct StressShared {
    const std::atomic<bool>& stop;
    StressErrorLog& errors;
    const std::optional<StressFault>& fault;
    const volatile std::uint64_t* buffer;  // start of the whole buffer, for offsets
    std::uint64_t segmentBytes;  // a multiple of 1 MiB
    std::atomic<std::uint64_t> passes{0};
    std::atomic<std::uint64_t> bytesVerified{0};
};

struct StressRegion {
    unsigned thread = 0;
    volatile std::uint64_t* elements = nullptr;
    std::size_t count = 0;  // a multiple of the sweep's group
};

// Alternates pattern passes and compute slices until shared.stop; the slices take about a fifth
// of the thread's time.
void RunStressThread(const StressRegion& region, StressShared& shared);

// The pattern of a thread's pass: constants and the elements' own addresses, in turn.
StressPattern StressPatternFor(std::uint64_t pass, const volatile std::uint64_t* elements);
