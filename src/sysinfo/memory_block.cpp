/*
 * Maps a block and lets a second thread touch its pages while the caller goes on. Elements() and
 * the destructor both wait for that thread, as it must not write to an unmapped block.
 */
#include "sysinfo/memory_block.h"

#include <sys/mman.h>

#include "bench/memory_read_pass.h"
#include "sysinfo/memory_rounds.h"

MemoryBlock::MemoryBlock(std::uint64_t bytes) : bytes_(bytes) {
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        // No thread starts here, so committed_ stays invalid and the waits are skipped.
        bytes_ = 0;
        return;
    }
    start_ = start;
    // Large pages where the kernel has them: fewer faults to take and fewer misses in the
    // address translation, which are no memory work either.
    madvise(start_, bytes_, MADV_HUGEPAGE);
    committed_ =
        std::async(std::launch::async, [start = static_cast<volatile char*>(start_), bytes] {
            // One store commits a whole page; volatile keeps the compiler from dropping it.
            for (std::uint64_t at = 0; at < bytes; at += 4096) start[at] = 0;
        });
}

MemoryBlock::~MemoryBlock() {
    if (committed_.valid()) committed_.wait();
    if (start_ != nullptr) munmap(start_, bytes_);
}

std::int64_t* MemoryBlock::Elements() {
    // get() leaves the future invalid, so a second call returns at once.
    if (committed_.valid()) committed_.get();
    return static_cast<std::int64_t*>(start_);
}

std::int32_t MeasureBlockRead(const std::int64_t* block, std::size_t elements) {
    const auto blockElements = static_cast<std::int32_t>(elements);
    // Rounded up to whole 64-byte lines: 9 elements count as 128 bytes.
    const std::uint64_t bytes = (elements + 7) / 8 * 64;
    return BestRoundFigure(bytes, 1 << 20,
                           [block, blockElements] { ReadSweep(block, blockElements); });
}
