#include "diag/stress_sweeps.h"

#include <utility>

#include "bench/keep_alive.h"

namespace {

inline void Store(volatile std::uint64_t& element, std::uint64_t value) { element = value; }

template <std::size_t... K>
void StoreGroup(volatile std::uint64_t* g, std::uint64_t value, std::uint64_t step,
                std::index_sequence<K...>) {
    constexpr std::size_t N = sizeof...(K);
    (Store(g[N - 1 - K], value + step * (N - 1 - K)), ...);
}

// The barrier keeps each comparison beside its load instead of all loads first.
inline void Count(std::uint64_t& mismatches, std::uint64_t loaded, std::uint64_t expected) {
    mismatches += loaded != expected;
    KeepAlive(mismatches);
}

template <std::size_t... K>
void CheckGroup(const volatile std::uint64_t* g, std::uint64_t value, std::uint64_t step,
                std::uint64_t& mismatches, std::index_sequence<K...>) {
    constexpr std::size_t N = sizeof...(K);
    (Count(mismatches, g[N - 1 - K], value + step * (N - 1 - K)), ...);
}

using Group = std::make_index_sequence<kStressGroupElements>;

}  // namespace

void StressWrite(volatile std::uint64_t* elements, std::size_t count, StressPattern pattern) {
    std::uint64_t value = pattern.first;
    const std::uint64_t groupStep = pattern.step * kStressGroupElements;
    for (std::size_t i = 0; i < count; i += kStressGroupElements) {
        StoreGroup(elements + i, value, pattern.step, Group{});
        value += groupStep;
    }
}

std::uint64_t StressCountMismatches(const volatile std::uint64_t* elements, std::size_t count,
                                    StressPattern pattern) {
    std::uint64_t mismatches = 0;
    std::uint64_t value = pattern.first;
    const std::uint64_t groupStep = pattern.step * kStressGroupElements;
    for (std::size_t i = 0; i < count; i += kStressGroupElements) {
        CheckGroup(elements + i, value, pattern.step, mismatches, Group{});
        value += groupStep;
    }
    return mismatches;
}

void StressLocateMismatches(const volatile std::uint64_t* elements, std::size_t count,
                            StressPattern pattern,
                            const std::function<void(std::size_t, std::uint64_t)>& found) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t value = elements[i];
        if (value != pattern.At(i)) found(i, value);
    }
}
