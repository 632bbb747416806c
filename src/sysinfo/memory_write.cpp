#include "sysinfo/memory_write.h"

#include <utility>

#include "sysinfo/memory_rounds.h"

namespace {

constexpr std::size_t ElementsPerStep = 128;  // 1 KiB per loop iteration

// The value 1 as two 32-bit stores, low half then high half, for elements base to base + 127.
template <std::size_t... k>
inline void StoreOnes(std::int64_t* base, std::index_sequence<k...>) {
    (work_buffer::StoreHalves(base + k, 1, 0), ...);
}

}  // namespace

void MemoryWriteSweep(std::int64_t* block, std::size_t elements) {
    for (std::size_t i = 0; i < elements; i += ElementsPerStep)
        StoreOnes(block + i, std::make_index_sequence<ElementsPerStep>{});
}

std::int32_t MeasureMemoryWrite(std::int64_t* block, std::size_t elements) {
    return MemoryRoundsFigure(block, elements * 8, elements * 8, 1000000,
                              [block, elements] { MemoryWriteSweep(block, elements); });
}
