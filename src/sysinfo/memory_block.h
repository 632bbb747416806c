#pragma once
// A block of memory larger than the last-level cache, for the "Mem read" and "Mem write" figures
// on processors whose cache holds all of WorkBuffer. Mapped for the start-up figures and given
// back after them.
#include <cstddef>
#include <cstdint>
#include <future>

class MemoryBlock {
  public:
    // Maps `bytes` (a multiple of 1 KiB) and starts committing its pages on a thread of its own,
    // so that the page faults overlap the in-cache passes. Unmapped when the mapping fails.
    explicit MemoryBlock(std::uint64_t bytes);
    ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // Waits until every page is committed; nullptr when the block could not be mapped.
    std::int64_t* Elements();
    std::size_t Count() const { return bytes_ / 8; }

  private:
    void* start_ = nullptr;
    std::uint64_t bytes_ = 0;
    std::future<void> committed_;
};

// MiB read per second over the block with the read pass's own sweep: best of a few rounds, each
// a run of whole sweeps of at least a few tens of milliseconds, counting the bytes truly read.
std::int32_t MeasureBlockRead(const std::int64_t* block, std::size_t elements);
