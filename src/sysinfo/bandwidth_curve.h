#pragma once
// Read, write and copy bandwidth by block size: plain vector loops over a block that one thread
// (or each of several pinned threads, every one on its own block) sweeps again and again.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vector_width.h"

namespace sysinfo {

using platform::VectorWidth;
using platform::VectorWidthName;
inline VectorWidth WidestVectorWidth() {
    return platform::MachineWidestVectorWidth();
}

struct BandwidthPoint {
    std::uint64_t bytes = 0;  // the block of one thread
    // Bytes per second over all threads: bytes read, bytes written, bytes copied (each copied
    // byte is read once and written once).
    double readBytesPerSecond = 0;
    double writeBytesPerSecond = 0;
    double copyBytesPerSecond = 0;
    // Whether the write and copy figures came from stores that bypass the caches (the faster of
    // the two where both were timed).
    bool streamingWrite = false;
    bool streamingCopy = false;
};

struct BandwidthOptions {
    unsigned threads = 1;  // each pinned to one allowed processor, in order
    VectorWidth width = WidestVectorWidth();
    // From this block size up, write and copy are timed with plain stores and with stores that
    // bypass the caches (as memset and memcpy use for blocks too large to stay in them), and the
    // faster counts; below it plain stores only. 0: at every size.
    static constexpr std::uint64_t NeverStreaming = ~0ull;
    std::uint64_t tryStreamingFromBytes = NeverStreaming;
    // Read figures only: write and copy stay 0 and no block to write into is held.
    bool readOnly = false;
    // With readOnly: a block the threads read (64-byte aligned, at least the largest size) in place
    // of one each allocates, so that the curve takes no memory of its own.
    const void* readBlock = nullptr;
    // Every read pass starts from a block flushed from every cache level, so that it is read from
    // memory; the flushes are taken out of the timed runs.
    bool flushBeforeRead = false;
};

// Measures each size in order and hands every point to pointReady as soon as it is known. Stops
// before the next size once cancel is set and returns what it has. Each thread allocates its
// largest block once and commits its pages before the first timing.
std::vector<BandwidthPoint> MeasureBandwidthCurve(
    const std::vector<std::uint64_t>& sizes, const BandwidthOptions& options,
    const std::atomic<bool>& cancel,
    const std::function<void(const BandwidthPoint&)>& pointReady = {});

// Every block is read in whole steps of four vectors of the widest width.
inline constexpr std::uint64_t BandwidthStepBytes = 256;

// One kernel pass, for tests and the bench program: the sum of the block's 64-bit words, the
// block filled with `value`, and `from` copied to `to`. bytes is a multiple of 256; the blocks
// are 64-byte aligned.
std::uint64_t BandwidthReadPass(VectorWidth width, const void* block, std::uint64_t bytes);
void BandwidthWritePass(VectorWidth width, void* block, std::uint64_t bytes, std::uint64_t value,
                        bool streaming);
void BandwidthCopyPass(VectorWidth width, void* to, const void* from, std::uint64_t bytes,
                       bool streaming);

}  // namespace sysinfo
