#include "diag/stress_worker.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "bench/power_int64.h"
#include "diag/digit_pi_step.h"
#include "diag/ferma_check.h"
#include "platform/cache_flush.h"
#include "sysinfo/effective_clock.h"

namespace {

// The thread's own running time: on a busy machine wall time would also count the time others
// ran, and the compute share would grow with the load.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    static duration now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};

// Stop and progress are looked at between chunks: 1 MiB keeps both prompt and the loop bare.
constexpr std::size_t kChunkElements = (1u << 20) / sizeof(std::uint64_t);

// A compute slice is a fraction of a millisecond, so a stop is never kept waiting.
constexpr std::int32_t kFermaSliceLimit = 2000;
constexpr std::uint32_t kPiSliceIterations = 1u << 18;
constexpr std::int32_t kFermaSteps = 100;

// Each pass earns the compute checks a ninth of its own time: a tenth of the thread's time, so
// that they run all along without taking much from the memory traffic the run is for.
constexpr int kMemoryShareOfCompute = 9;

// Elements [begin, end) of the region, chunk by chunk.
struct Span {
    std::size_t begin, end;
};

// Measured by the thread itself, on its own core, while the others go on loading theirs.
void AnswerClockRequest(unsigned thread, StressShared& shared) {
    const std::uint64_t asked = shared.clockAsked.load(std::memory_order_relaxed);
    StressThreadClock& mine = shared.clocks[thread];
    if (mine.answered.load(std::memory_order_relaxed) == asked) return;
    mine.answered.store(asked, std::memory_order_relaxed);
    mine.mhz.store(sysinfo::BriefEffectiveClockMhz(), std::memory_order_relaxed);
}

std::size_t LengthOf(Span span) {
    return span.end - span.begin;
}

// Writes one span while it verifies another, chunk by chunk, in one loop where both have
// elements (see StressWriteVerify); either span may be empty, or shorter than the other.
bool WriteAndVerify(const StressRegion& region, Span write, Span read, StressPattern pattern,
                    StressShared& shared) {
    const std::size_t writeLength = LengthOf(write), readLength = LengthOf(read);
    for (std::size_t at = 0; at < std::max(writeLength, readLength); at += kChunkElements) {
        if (shared.stop.load(std::memory_order_relaxed)) return false;
        AnswerClockRequest(region.thread, shared);
        const std::size_t toWrite =
            at < writeLength ? std::min(kChunkElements, writeLength - at) : 0;
        const std::size_t toRead = at < readLength ? std::min(kChunkElements, readLength - at) : 0;
        const std::size_t both = std::min(toWrite, toRead);
        std::uint64_t* out = region.elements + write.begin + at;
        const StressPattern outPattern{pattern.At(write.begin + at), pattern.step};
        const std::uint64_t* chunk = region.elements + read.begin + at;
        const StressPattern chunkPattern{pattern.At(read.begin + at), pattern.step};
        std::uint64_t detailed = 0;
        const auto record = [&](std::size_t i, std::uint64_t found) {
            // A faulty machine may report millions: past the kept few only the count matters.
            if (shared.errors.Full()) return;
            StressError error;
            error.thread = region.thread;
            error.address = reinterpret_cast<std::uintptr_t>(chunk + i);
            error.offset = std::uint64_t(chunk + i - shared.buffer) * 8;
            error.expected = chunkPattern.At(i);
            error.found = found;
            shared.errors.Record(error);
            ++detailed;
        };
        std::uint64_t mismatches = both == 0 ? 0
                                             : StressWriteVerify(shared.path, out, outPattern,
                                                                 chunk, chunkPattern, both, record);
        if (toWrite > both)
            StressWrite(shared.path, out + both, toWrite - both,
                        {outPattern.At(both), pattern.step});
        if (toRead > both)
            mismatches += StressVerify(
                shared.path, chunk + both, toRead - both, {chunkPattern.At(both), pattern.step},
                [&](std::size_t i, std::uint64_t found) { record(both + i, found); });
        if (mismatches > detailed) shared.errors.Add(mismatches - detailed);
        if (toRead != 0) {
            shared.bytesVerified.fetch_add(toRead * sizeof(std::uint64_t),
                                           std::memory_order_relaxed);
            shared.verifiedBy[region.thread].fetch_add(toRead * sizeof(std::uint64_t),
                                                       std::memory_order_relaxed);
        }
    }
    return true;
}

void InjectFault(const StressRegion& region, std::uint64_t pass, Span written,
                 const StressShared& shared) {
    const auto& fault = shared.fault;
    if (!fault || fault->kind != StressFaultKind::BitFlip || fault->thread != region.thread ||
        fault->pass != pass)
        return;
    if (fault->element < written.begin || fault->element >= written.end) return;
    volatile std::uint64_t& element = region.elements[fault->element];
    element = element ^ (1ull << (fault->bit % 64));
}

// One pass of a pattern over the region. Each segment is read back while the next one is written,
// so that what is read has left the caches (or, for segments the last-level cache could hold, has
// been flushed from them), and a long first pass (its pages are new) already verifies as it goes.
bool PatternPass(const StressRegion& region, std::uint64_t pass, StressShared& shared) {
    const StressPattern pattern = StressPatternFor(pass, region.elements);
    const std::size_t length = shared.segmentBytes / sizeof(std::uint64_t);
    const auto segment = [&](std::size_t s) {
        return Span{s * length, std::min(region.count, (s + 1) * length)};
    };
    const std::size_t segments = (region.count + length - 1) / length;
    for (std::size_t s = 0; s <= segments; ++s) {
        const Span write = s < segments ? segment(s) : Span{0, 0};
        const Span read = s > 0 ? segment(s - 1) : Span{0, 0};
        if (!WriteAndVerify(region, write, read, pattern, shared)) return false;
        InjectFault(region, pass, write, shared);
        if (shared.flushSegments && LengthOf(write) != 0)
            platform::FlushFromCaches(region.elements + write.begin,
                                      LengthOf(write) * sizeof(std::uint64_t));
    }
    return true;
}

// One slice of the Ferma check or of the Pi check, in turn.
void ComputeSlice(std::uint64_t slice, unsigned thread, StressShared& shared) {
    StressErrorLog& errors = shared.errors;
    StressError error;
    error.thread = thread;
    if (slice % 2 == 0) {
        const auto step = static_cast<std::int32_t>((slice / 2) % kFermaSteps);
        const std::int32_t mismatches = FermaStep(step, kFermaSliceLimit, &PowerInt64, [] {});
        if (mismatches == 0) return;
        error.check = StressCheck::Integer;
        error.found = static_cast<std::uint64_t>(mismatches);
        errors.Record(error, error.found);
    } else {
        const auto& fault = shared.fault;
        const bool wrongSum = fault && fault->kind == StressFaultKind::WrongSum &&
                              fault->thread == thread && fault->pass == slice / 2;
        // The error value covers the chain and both sums.
        const std::int32_t value =
            DigitPiLoop(kPiSliceIterations, wrongSum ? DigitPiSeam::WrongSum : DigitPiSeam::None);
        if (value == 0) return;
        error.check = StressCheck::FloatingPoint;
        error.found = static_cast<std::uint32_t>(value);
        errors.Record(error);
    }
}

}  // namespace

StressPattern StressPatternFor(std::uint64_t pass, const std::uint64_t* elements) {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(elements));
    const std::array<StressPattern, 6> patterns{{
        {0, 0},
        {~0ull, 0},
        {0x5555555555555555ull, 0},
        {0xAAAAAAAAAAAAAAAAull, 0},
        {address, sizeof(std::uint64_t)},
        {~address, 0 - sizeof(std::uint64_t)},
    }};
    return patterns[pass % patterns.size()];
}

void RunStressThread(const StressRegion& region, StressShared& shared) {
    ThreadClock::duration computeOwed{0};
    std::uint64_t slice = 0;
    for (std::uint64_t pass = 0; !shared.stop.load(std::memory_order_relaxed); ++pass) {
        if (shared.passLimit != 0 && pass == shared.passLimit) break;
        const auto start = ThreadClock::now();
        if (!PatternPass(region, pass, shared)) break;
        shared.passes.fetch_add(1, std::memory_order_relaxed);

        computeOwed += (ThreadClock::now() - start) / kMemoryShareOfCompute;
        while (computeOwed.count() > 0 && !shared.stop.load(std::memory_order_relaxed)) {
            const auto sliceStart = ThreadClock::now();
            ComputeSlice(slice++, region.thread, shared);
            AnswerClockRequest(region.thread, shared);
            computeOwed -= ThreadClock::now() - sliceStart;
        }
    }
    shared.threadsDone.fetch_add(1);
}
