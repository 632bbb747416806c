#include "sysinfo/memory_write.h"

#include <cstddef>
#include <utility>

#include "bench/rate_figure.h"
#include "bench/work_buffer.h"
#include "platform/tick.h"

namespace {

constexpr std::size_t SweptElements = 2097152;
constexpr std::size_t ElementsPerStep = 128;  // 1 KiB per loop iteration
constexpr int Sweeps = 10;

// The value 1 as two 32-bit stores, low half then high half, for elements base to base + 127.
template <std::size_t... k>
inline void StoreOnes(std::int64_t* base, std::index_sequence<k...>) {
    (work_buffer::StoreHalves(base + k, 1, 0), ...);
}

}  // namespace

std::int32_t MeasureMemoryWrite() {
    const std::uint32_t start = platform::GetTickCount();
    for (int sweep = 0; sweep < Sweeps; ++sweep)
        for (std::size_t i = 0; i < SweptElements; i += ElementsPerStep)
            StoreOnes(WorkBuffer + i, std::make_index_sequence<ElementsPerStep>{});
    const std::int32_t elapsed = platform::TickDifference(start, platform::GetTickCount());
    // Ten sweeps write 167,772,160 bytes, counted as 168 million.
    return RateFigure(168000, elapsed);
}
