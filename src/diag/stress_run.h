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
    // A segment no larger than this is flushed from the caches once written, so that its
    // read-back reads memory, not a cache that still holds it; unset: the machine's largest cache.
    std::optional<std::uint64_t> cacheBytes;
    std::chrono::milliseconds progressInterval{100};
    // Test seams: the sweeps' width (the widest the machine allows when unset), and a number of
    // passes per thread after which the run ends before its duration (0: none).
    std::optional<StressPath> path;
    std::uint64_t passLimit = 0;
    // Test seam: the run ends as soon as an error has been found (a planted fault has been seen).
    bool endAtFirstError = false;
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

// PASS: every byte of the buffer written and verified at least once, nothing failed, the run
// lasted its duration. INCOMPLETE: nothing failed, but the run was cut short or too short to
// cover all of its memory (or any of it: starved of the processor). FAIL: an error, or the run
// could not start.
enum class StressVerdict { Pass, Incomplete, Fail };
const char* StressVerdictName(StressVerdict verdict);  // "PASS", "INCOMPLETE", "FAIL"

struct StressSummary {
    StressProgress figures;
    unsigned threads = 0;
    unsigned threadsStarted = 0;  // fewer than threads when the run ended while they started
    std::vector<int> pinnedTo;    // per thread: its processor, or -1 when it was not pinned
    std::uint64_t regionBytes = 0;
    std::uint64_t bufferBytes = 0;
    std::uint64_t bufferAddress = 0;
    StressPath path = StressPath::Scalar;
    std::chrono::milliseconds duration{0};
    bool cutShort = false;  // a stop arrived before the duration had passed
    // Bytes of the buffer written and verified at least once: a thread's region counts as far as
    // its first pass got.
    std::uint64_t bytesCovered = 0;
    // Time the process was stopped (SIGSTOP, a suspended job): not counted in figures.elapsed,
    // and the deadline moved on by as much.
    std::chrono::duration<double> suspended{0};
    std::vector<StressError> firstErrors;
    // One entry a second; the last, shorter one when the run ended between two.
    std::vector<StressSecond> timeline;
    std::string failure;  // the run could not start (memory, threads); nothing was tested

    bool Covered() const { return bufferBytes > 0 && bytesCovered >= bufferBytes; }
    StressVerdict Verdict() const;
    bool Passed() const { return Verdict() == StressVerdict::Pass; }
    // The lowest clock, the hottest sensor and the throttling seen over the timeline.
    StressWatch Watch() const { return SummariseWatch(timeline); }
};

// The smallest buffer for `threads` threads: one page each.
std::uint64_t StressMinimumBytes(unsigned threads);

// The buffer a run asked for `bytes` over `threads` threads takes: an equal share each, a whole
// number of pages, so up to a page per thread less than asked.
std::uint64_t StressBufferBytes(std::uint64_t bytes, unsigned threads);

// The size of the pages a thread's share is a whole number of.
inline constexpr std::uint64_t kStressPageBytes = 4096;

// Runs on the calling thread's behalf until the plan's duration has passed (time the process was
// stopped not counted) or stopRequested turns true; calls onProgress from the calling thread every
// progressInterval. Every thread has ended when it returns.
StressSummary RunStress(const StressPlan& plan, const std::atomic<bool>& stopRequested,
                        const std::function<void(const StressProgress&)>& onProgress);
