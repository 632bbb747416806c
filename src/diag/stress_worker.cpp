#include "diag/stress_worker.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "bench/power_int64.h"
#include "diag/digit_pi_step.h"
#include "diag/ferma_check.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stop and progress are looked at between chunks: 1 MiB keeps both prompt and the loop bare.
constexpr std::size_t kChunkElements = (1u << 20) / sizeof(std::uint64_t);

// A compute slice is a fraction of a millisecond, so a stop is never kept waiting.
constexpr std::int32_t kFermaSliceLimit = 2000;
constexpr std::uint32_t kPiSliceIterations = 1u << 18;
constexpr std::int32_t kFermaSteps = 100;

// Each pass earns the compute checks a quarter of its own time: a fifth of the thread's time.
constexpr int kMemoryShareOfCompute = 4;

// Elements [begin, end) of the region, chunk by chunk.
struct Span {
    std::size_t begin, end;
};

bool WriteSpan(const StressRegion& region, Span span, StressPattern pattern, const StressShared& shared) {
    for (std::size_t at = span.begin; at < span.end; at += kChunkElements) {
        if (shared.stop.load(std::memory_order_relaxed)) return false;
        const std::size_t n = std::min(kChunkElements, span.end - at);
        StressWrite(region.elements + at, n, {pattern.At(at), pattern.step});
    }
    return true;
}

void RecordMismatches(const StressRegion& region, std::size_t at, std::size_t n,
                      StressPattern chunkPattern, std::uint64_t counted, StressShared& shared) {
    std::uint64_t located = 0;
    StressLocateMismatches(region.elements + at, n, chunkPattern,
                           [&](std::size_t i, std::uint64_t found) {
                               const volatile std::uint64_t* element = region.elements + at + i;
                               StressError error;
                               error.thread = region.thread;
                               error.address = reinterpret_cast<std::uintptr_t>(element);
                               error.offset = std::uint64_t(element - shared.buffer) * 8;
                               error.expected = chunkPattern.At(i);
                               error.found = found;
                               shared.errors.Record(error);
                               ++located;
                           });
    // An element that failed once and then read back right still counts.
    if (counted > located) shared.errors.Add(counted - located);
}

bool ReadSpan(const StressRegion& region, Span span, StressPattern pattern, StressShared& shared) {
    for (std::size_t at = span.begin; at < span.end; at += kChunkElements) {
        if (shared.stop.load(std::memory_order_relaxed)) return false;
        const std::size_t n = std::min(kChunkElements, span.end - at);
        const StressPattern chunkPattern{pattern.At(at), pattern.step};
        const std::uint64_t mismatches = StressCountMismatches(region.elements + at, n, chunkPattern);
        if (mismatches > 0) RecordMismatches(region, at, n, chunkPattern, mismatches, shared);
        shared.bytesVerified.fetch_add(n * sizeof(std::uint64_t), std::memory_order_relaxed);
    }
    return true;
}

void InjectFault(const StressRegion& region, std::uint64_t pass, Span written, const StressShared& shared) {
    const auto& fault = shared.fault;
    if (!fault || fault->kind != StressFaultKind::BitFlip || fault->thread != region.thread || fault->pass != pass)
        return;
    if (fault->element < written.begin || fault->element >= written.end) return;
    region.elements[fault->element] = region.elements[fault->element] ^ (1ull << (fault->bit % 64));
}

// One pass of a pattern over the region. Each segment is read back after the next one has been
// written, so that what is read has left the caches, and a long first pass (its pages are new)
// already verifies as it goes.
bool PatternPass(const StressRegion& region, std::uint64_t pass, StressShared& shared) {
    const StressPattern pattern = StressPatternFor(pass, region.elements);
    const std::size_t length = shared.segmentBytes / sizeof(std::uint64_t);
    const auto segment = [&](std::size_t s) {
        return Span{s * length, std::min(region.count, (s + 1) * length)};
    };
    const std::size_t segments = (region.count + length - 1) / length;
    for (std::size_t s = 0; s <= segments; ++s) {
        if (s < segments) {
            if (!WriteSpan(region, segment(s), pattern, shared)) return false;
            InjectFault(region, pass, segment(s), shared);
        }
        if (s > 0 && !ReadSpan(region, segment(s - 1), pattern, shared)) return false;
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
        const bool wrongSum = fault && fault->kind == StressFaultKind::WrongSum && fault->thread == thread &&
                              fault->pass == slice / 2;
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

StressPattern StressPatternFor(std::uint64_t pass, const volatile std::uint64_t* elements) {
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
    Clock::duration computeOwed{0};
    std::uint64_t slice = 0;
    for (std::uint64_t pass = 0; !shared.stop.load(std::memory_order_relaxed); ++pass) {
        const auto start = Clock::now();
        if (!PatternPass(region, pass, shared)) return;
        shared.passes.fetch_add(1, std::memory_order_relaxed);

        computeOwed += (Clock::now() - start) / kMemoryShareOfCompute;
        while (computeOwed.count() > 0 && !shared.stop.load(std::memory_order_relaxed)) {
            const auto sliceStart = Clock::now();
            ComputeSlice(slice++, region.thread, shared);
            computeOwed -= Clock::now() - sliceStart;
        }
    }
}
