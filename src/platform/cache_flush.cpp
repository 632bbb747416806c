/*
 * Finds out from CPUID which flush instruction the processor has and its line size, then flushes a
 * byte range line by line with it. A flush takes the current setting, widens the range to whole
 * lines, runs the matching loop with its closing fence, and last tells the watch, if one is set.
 * The substitute and the watch are process-wide, so a test that sets them affects later flushes
 * until it resets them.
 */
#include "platform/cache_flush.h"

#include <immintrin.h>

#include <atomic>

namespace platform {
namespace {

std::optional<CacheFlush> substitute;
std::atomic<FlushWatch> watch{nullptr};

// The build's baseline has no CLFLUSHOPT; this function is only called where CPUID says it runs.
[[gnu::target("clflushopt")]] void FlushOptimised(LineSpan lines, unsigned lineBytes) {
    for (std::size_t i = 0; i < lines.count; ++i)
        _mm_clflushopt(reinterpret_cast<void*>(lines.first + i * lineBytes));
    _mm_sfence();  // orders the flushes before whatever comes next: they are done
}

void FlushOrdered(LineSpan lines, unsigned lineBytes) {
    for (std::size_t i = 0; i < lines.count; ++i)
        _mm_clflush(reinterpret_cast<const void*>(lines.first + i * lineBytes));
    _mm_mfence();
}

}  // namespace

CacheFlush CacheFlushOf(const CpuidFunction& cpuid) {
    const CpuidRegisters basic = cpuid(1, 0);
    if (!Bit(basic.edx, 19)) return {};
    // The field counts 8-byte units: 8 gives 64-byte lines. A zero would leave no step for the
    // flush loops, so it counts as no flush.
    const unsigned lineBytes = Bits(basic.ebx, 8, 15) * 8;
    if (lineBytes == 0) return {};
    const bool optimised = Bit(cpuid(7, 0).ebx, 23);
    return {optimised ? FlushInstruction::Clflushopt : FlushInstruction::Clflush, lineBytes};
}

CacheFlush MachineCacheFlush() {
    // The static keeps CPUID to one reading; the substitute is looked at on each call, so it can
    // be set or cleared at any time.
    static const CacheFlush machine = CacheFlushOf(MachineCpuid());
    return substitute ? *substitute : machine;
}

void SetMachineCacheFlush(std::optional<CacheFlush> flush) {
    substitute = flush;
}

LineSpan LinesOf(const volatile void* start, std::size_t bytes, unsigned lineBytes) {
    // Without this, an empty range starting on a line boundary would put last before first, and
    // the unsigned subtraction would give a huge count.
    if (bytes == 0 || lineBytes == 0) return {};
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = begin / lineBytes * lineBytes;
    // Uses the last byte, not the end, so a range ending on a boundary takes no extra line. Start
    // 100 with 60 bytes and 64-byte lines: first 64, last 128, two lines.
    const std::uintptr_t last = (begin + bytes - 1) / lineBytes * lineBytes;
    return {first, (last - first) / lineBytes + 1};
}

bool FlushFromCaches(const volatile void* start, std::size_t bytes) {
    const CacheFlush flush = MachineCacheFlush();
    if (!flush.Possible()) return false;
    const LineSpan lines = LinesOf(start, bytes, flush.lineBytes);
    if (flush.instruction == FlushInstruction::Clflushopt)
        FlushOptimised(lines, flush.lineBytes);
    else
        FlushOrdered(lines, flush.lineBytes);
    // Acquire pairs with the release in SetFlushWatch, so what the setter wrote beforehand is
    // visible to the watch.
    if (const FlushWatch seen = watch.load(std::memory_order_acquire)) seen(start, bytes);
    return true;
}

void SetFlushWatch(FlushWatch w) {
    watch.store(w, std::memory_order_release);
}

}  // namespace platform
