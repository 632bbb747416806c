#include "diag/pattern_sweeps.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "bench/keep_alive.h"
#include "platform/cache_flush.h"

namespace {

constexpr std::int64_t RamPattern = 1;

inline void Store(volatile std::int64_t& element, std::int64_t pattern) {
    element = pattern;
}

// Stores pattern into g[N-1] down to g[0], one volatile store each, in that order.
template <std::size_t... K>
void StoreGroupDown(volatile std::int64_t* g, std::int64_t pattern, std::index_sequence<K...>) {
    (Store(g[sizeof...(K) - 1 - K], pattern), ...);
}

// One element of a read-back: the barrier keeps each comparison beside its load, so the loop is
// load, compare, count per element rather than all loads first with the values spilled.
inline void CountMismatch(std::uint32_t& errors, std::int64_t value, std::int64_t pattern) {
    errors += value != pattern;
    KeepAlive(errors);
}

template <std::size_t... K>
void CheckGroupDown(const volatile std::int64_t* g, std::int64_t pattern, std::uint32_t& errors,
                    std::index_sequence<K...>) {
    (CountMismatch(errors, g[sizeof...(K) - 1 - K], pattern), ...);
}

using CacheGroup = std::make_index_sequence<CacheGroupElements>;
using RamGroup = std::make_index_sequence<RamGroupElements>;

void RamFillPass(volatile std::int64_t* elements, std::int32_t count) {
    std::int32_t i = 0;
    do {
        StoreGroupDown(elements + i, RamPattern, RamGroup{});
        i += RamGroupElements;
    } while (i < count);
}

std::uint32_t RamCheckPass(const volatile std::int64_t* elements, std::int32_t count) {
    std::uint32_t errors = 0;
    std::int32_t i = 0;
    do {
        CheckGroupDown(elements + i, RamPattern, errors, RamGroup{});
        i += RamGroupElements;
    } while (i < count);
    return errors;
}

// The lines a memory pass covers leave every cache level, written back first: the next pass's
// stores and loads go to memory, whatever the size of the last-level cache.
void RamFlush(volatile std::int64_t* elements, std::int32_t count) {
    const std::int32_t groups = std::max(1, (count + RamGroupElements - 1) / RamGroupElements);
    platform::FlushFromCaches(elements,
                              std::size_t(groups) * RamGroupElements * sizeof(std::int64_t));
}

}  // namespace

void CacheWriteSweep(volatile std::int64_t* elements, std::int32_t sizeBytes, std::int64_t pattern,
                     const volatile bool& stop) {
    const std::int32_t n = sizeBytes / 8;
    std::int32_t i = 0;
    do {
        StoreGroupDown(elements + i, pattern, CacheGroup{});
        i += CacheGroupElements;
    } while (i < n && !stop);
}

std::int32_t CacheReadSweep(const volatile std::int64_t* elements, std::int32_t sizeBytes,
                            std::int64_t pattern, const volatile bool& stop) {
    const std::int32_t n = sizeBytes / 8;
    std::uint32_t errors = 0;
    std::int32_t i = 0;
    do {
        CheckGroupDown(elements + i, pattern, errors, CacheGroup{});
        i += CacheGroupElements;
    } while (i < n && !stop);
    return static_cast<std::int32_t>(errors);
}

void RamWriteSweep(volatile std::int64_t* elements, std::int32_t count, std::int32_t extra) {
    if (extra < 0) return;
    for (std::int64_t pass = 0; pass <= extra; ++pass) {
        RamFillPass(elements, count);
        RamFlush(elements, count);
    }
}

std::int64_t RamReadSweep(volatile std::int64_t* elements, std::int32_t count, std::int32_t extra,
                          const RamPassHook& beforePass) {
    RamFillPass(elements, count);
    std::int64_t errors = 0;
    if (extra < 0) return errors;
    for (std::int64_t pass = 0; pass <= extra; ++pass) {
        // The hook sees the count as the 32-bit number the status line shows.
        beforePass(static_cast<std::int32_t>(static_cast<std::uint64_t>(errors)));
        RamFlush(elements, count);
        errors += RamCheckPass(elements, count);
    }
    return errors;
}
