#pragma once
// Runs a series of memory read passes in order; the caller's step runs after each pass, outside its
// timed interval.
#include <array>
#include <cstddef>
#include <cstdint>

#include "bench/memory_read_pass.h"
#include "sysinfo/cache_decisions.h"

template <std::size_t N, class AfterPass>
std::array<std::int32_t, N> RunReadSeries(const std::array<ReadPassArguments, N>& series,
                                          AfterPass afterPass) {
    std::array<std::int32_t, N> figures{};
    for (std::size_t i = 0; i < N; ++i) {
        figures[i] = MemoryReadPass(series[i].blockElements, series[i].volume);
        afterPass(series[i], figures[i]);
    }
    return figures;
}
