#pragma once
// One thread of the stress run over its own region.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "diag/stress_errors.h"
#include "diag/stress_run.h"
#include "diag/stress_sweeps.h"

// A thread's answer to the watch's once-a-second request for its core clock.
struct StressThreadClock {
    std::atomic<std::uint64_t> answered{0};  // the last request it answered
    std::atomic<double> mhz{0};              // 0: no figure since the watch last took one
};

// What the threads share; counters are added to as work is verified.
struct StressShared {
    const std::atomic<bool>& stop;
    StressErrorLog& errors;
    const std::optional<StressFault>& fault;
    const std::uint64_t* buffer;  // start of the whole buffer, for offsets
    std::uint64_t segmentBytes;   // a multiple of 1 MiB
    bool flushSegments;  // each written segment is flushed from the caches before its read-back
    StressPath path;
    std::uint64_t passLimit = 0;  // passes per thread; 0 for no limit
    std::atomic<std::uint64_t> passes{0};
    std::atomic<std::uint64_t> bytesVerified{0};
    std::atomic<unsigned> threadsDone{0};
    // Raised by the watch; each thread answers between two chunks of its work.
    std::atomic<std::uint64_t> clockAsked{1};
    std::unique_ptr<StressThreadClock[]> clocks;               // one per thread
    std::unique_ptr<std::atomic<std::uint64_t>[]> verifiedBy;  // bytes verified, per thread
};

struct StressRegion {
    unsigned thread = 0;
    std::uint64_t* elements = nullptr;
    std::size_t count = 0;
};

// Alternates pattern passes and compute slices until shared.stop or the pass limit; the slices
// take about a tenth of the thread's time.
void RunStressThread(const StressRegion& region, StressShared& shared);

// The pattern of a thread's pass: constants and the elements' own addresses, in turn.
StressPattern StressPatternFor(std::uint64_t pass, const std::uint64_t* elements);
