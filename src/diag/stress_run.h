#pragma once
// The stress run: threads, each pinned to its own logical processor while there are enough, each
// over its own region of one buffer, writing patterns and reading them back, with slices of the
// diagnostic's integer and floating-point checks in between, until the duration has passed or a
// stop is requested. Qt-free; the caller shows the progress and the summary.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diag/stress_errors.h"
#include "diag/stress_sweeps.h"
#include "diag/stress_watch.h"
#include "platform/thermal_sensors.h"

// Test seam: flips one bit of one element of one thread's region after that thread has written
// the pattern of the given pass, so that its read-back must find it; or, as WrongSum, makes the
// rising sum of that thread's given floating-point slice wrong, so that its check must find it.
enum class StressFaultKind { BitFlip, WrongSum };

struct StressFault {
    unsigned thread = 0;
    std::uint64_t pass = 0;  // counted per thread from 0: pattern passes, or floating-point slices
    std::size_t element = 0;
    unsigned bit = 0;
    StressFaultKind kind = StressFaultKind::BitFlip;
};

struct StressPlan {
    unsigned threads = 1;
    std::uint64_t bytes = 0;  // the whole buffer; each thread takes an equal whole-page share
    std::chrono::milliseconds duration{0};
    std::vector<unsigned> processors;  // thread i is pinned to processors[i] when there is one
    std::optional<StressFault> fault;
    // A pass writes its region segment by segment and reads each back after writing the next:
    // larger than the caches of today's processors. Tests take smaller ones; a multiple of 1 MiB.
    std::uint64_t segmentBytes = 64ull << 20;
    std::chrono::milliseconds progressInterval{100};
    // Test seams: the sweeps' width (the widest the machine allows when unset), and a number of
    // passes per thread after which the run ends before its duration (0: none).
    std::optional<StressPath> path;
    std::uint64_t passLimit = 0;
    // Where the watch reads temperatures and throttle counts; tests give a fixture tree.
    std::string sysRoot = std::string(platform::SystemSysfs);
    // Called on the controlling thread with each second as the watch takes it.
    std::function<void(const StressSecond&)> onSecond;
};

struct StressProgress {
    std::chrono::duration<double> elapsed{0};
    std::uint64_t passes = 0;  // pattern passes finished, over all threads
    std::uint64_t bytesVerified = 0;
    std::uint64_t errors = 0;
    // From the watch's latest second; nothing before the first or where there is no figure.
    std::optional<double> lowestClockMhz;
    std::optional<double> hottestCelsius;
};

struct StressSummary {
    StressProgress figures;
    unsigned threads = 0;
    std::vector<int> pinnedTo;  // per thread: its processor, or -1 when it was not pinned
    std::uint64_t regionBytes = 0;
    std::uint64_t bufferBytes = 0;
    std::uint64_t bufferAddress = 0;
    StressPath path = StressPath::Scalar;
    std::chrono::milliseconds duration{0};
    bool cutShort = false;  // a stop arrived before the duration had passed
    std::vector<StressError> firstErrors;
    // One entry a second; the last, shorter one when the run ended between two.
    std::vector<StressSecond> timeline;
    std::string failure;  // the run could not start (memory, threads); nothing was tested

    bool Passed() const {
        return failure.empty() && figures.errors == 0 && figures.bytesVerified > 0;
    }
};

// The smallest buffer for `threads` threads: one page each.
std::uint64_t StressMinimumBytes(unsigned threads);

// Runs on the calling thread's behalf until the plan's duration has passed or stopRequested turns
// true; calls onProgress from the calling thread every progressInterval. Every thread has ended
// when it returns.
StressSummary RunStress(const StressPlan& plan, const std::atomic<bool>& stopRequested,
                        const std::function<void(const StressProgress&)>& onProgress);
