/*
 * Takes the two memory speeds over the same leading part of WorkBuffer, write before read, and
 * notes beside them whether the processor could flush the block.
 */
#include "sysinfo/memory_speeds.h"

#include "bench/memory_read_pass.h"
#include "bench/work_buffer.h"
#include "platform/cache_flush.h"
#include "sysinfo/memory_rounds.h"
#include "sysinfo/memory_write.h"

namespace {

constexpr std::size_t BlockElements = 2097152;  // 16 MiB

}  // namespace

std::int32_t MeasureBlockRead(const std::int64_t* block, std::size_t elements) {
    const auto blockElements = static_cast<std::int32_t>(elements);
    // Eight elements fill 64 bytes, and a started group counts whole. The result is both the
    // length to flush and the bytes credited to a sweep.
    const std::uint64_t bytes = (elements + 7) / 8 * 64;
    return MemoryRoundsFigure(block, bytes, bytes, 1 << 20,
                              [block, blockElements] { ReadSweep(block, blockElements); });
}

MemorySpeeds MeasureMemorySpeeds() {
    MemorySpeeds speeds;
    speeds.flushed = platform::MachineCacheFlush().Possible();
    speeds.blockBytes = BlockElements * 8;
    speeds.write = MeasureMemoryWrite(WorkBuffer, BlockElements);
    speeds.read = MeasureBlockRead(WorkBuffer, BlockElements);
    return speeds;
}
