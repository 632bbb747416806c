#include "bench/memory_read_pass.h"

#include <array>

#include "bench/rate_figure.h"
#include "bench/work_buffer.h"
#include "platform/tick.h"

std::atomic<std::int32_t> PassSink{0};

namespace {

// The element's low half, straight into the sink: one 32-bit load and one 32-bit store.
inline void ReadIntoSink(const std::int64_t* element) {
    PassSink.store(work_buffer::LoadLowHalf(element), std::memory_order_relaxed);
}

// Whole groups of eight consecutive elements (64 bytes), each read from its highest element down;
// the first group is always read.
inline void Sweep(const std::int64_t* block, std::int32_t blockElements) {
    std::int32_t i = 0;
    do {
        const std::int64_t* group = block + i;
        ReadIntoSink(group + 7);
        ReadIntoSink(group + 6);
        ReadIntoSink(group + 5);
        ReadIntoSink(group + 4);
        ReadIntoSink(group + 3);
        ReadIntoSink(group + 2);
        ReadIntoSink(group + 1);
        ReadIntoSink(group + 0);
        i += 8;
    } while (i < blockElements);
}

struct SweepStep {
    std::int32_t blockElements;
    std::int32_t volume;
};

void RunSeries(const std::array<SweepStep, 6>& series) {
    for (const SweepStep& step : series) MemoryReadPass(step.blockElements, step.volume);
}

}  // namespace

std::int32_t MemoryReadPass(std::int32_t blockElements, std::int32_t volume) {
    // volume x 2^20 elements to read; the shift is done unsigned so that it cannot overflow.
    const std::int32_t repetitions =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(volume) << 20) / blockElements;
    // The preparation covers elements 0 to volume, whatever the block length.
    for (std::int32_t i = 0; i <= volume; ++i) work_buffer::StoreElement(&WorkBuffer[i], 1);

    const std::uint32_t start = platform::GetTickCount();
    for (std::int64_t sweeps = std::int64_t{repetitions} + 1; sweeps > 0; --sweeps)
        Sweep(WorkBuffer, blockElements);
    const std::int32_t elapsed = platform::TickDifference(start, platform::GetTickCount());

    // 8 x volume MiB, whatever the rounding of the repetitions and of the groups added.
    return RateFigure(volume * 8 * 1000, elapsed);
}

void ReadSweep(const std::int64_t* block, std::int32_t blockElements) {
    Sweep(block, blockElements);
}

void CacheSweepTail() {
    RunSeries({{{16384, 10}, {32768, 20}, {65536, 30}, {131072, 40}, {262144, 50}, {524288, 20}}});
}

void CacheSweepHead() {
    RunSeries({{{16384, 20}, {32768, 40}, {65536, 60}, {131072, 80}, {262144, 50}, {524288, 50}}});
}
