/*
 * Checks the bandwidth loops and the curve built from them. The loops run over a block of numbered
 * words at each vector width the processor offers, and a marked word behind the destination shows
 * writes that go too far. The curve is measured with two threads over tiny blocks and cancelled
 * from its own callback, without any expectation on the speeds beyond being positive.
 */
#include "sysinfo/bandwidth_curve.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using sysinfo::VectorWidth;

constexpr std::uint64_t KiB = 1024;

struct FreeDeleter {
    // Memory from aligned_alloc must go back through free; the default deleter would call
    // delete[].
    void operator()(void* p) const { std::free(p); }
};
std::unique_ptr<std::uint64_t[], FreeDeleter> Block(std::uint64_t bytes) {
    // aligned_alloc wants a size that is a multiple of the alignment: 4352 + 64 = 4416 bytes is 69
    // * 64.
    return std::unique_ptr<std::uint64_t[], FreeDeleter>(
        static_cast<std::uint64_t*>(std::aligned_alloc(64, bytes)));
}

std::vector<VectorWidth> UsableWidths() {
    std::vector<VectorWidth> widths{VectorWidth::Sse2};
    if (sysinfo::WidestVectorWidth() != VectorWidth::Sse2) widths.push_back(VectorWidth::Avx2);
    if (sysinfo::WidestVectorWidth() == VectorWidth::Avx512) widths.push_back(VectorWidth::Avx512);
    return widths;
}

// Every loop touches every word of the block and nothing beyond it, on every path this machine has.
TEST(BandwidthKernels, ReadWriteAndCopyCoverTheWholeBlockOnEveryPath) {
    constexpr std::uint64_t bytes = 4 * KiB + 256, words = bytes / 8;
    for (const VectorWidth width : UsableWidths()) {
        SCOPED_TRACE(sysinfo::VectorWidthName(width));
        auto from = Block(bytes + 64), to = Block(bytes + 64);
        std::iota(from.get(), from.get() + words, 1u);
        // The words hold 1 to 544, so the sum is 544 * 545 / 2 = 148240 and a skipped or repeated
        // word changes it.
        EXPECT_EQ(sysinfo::BandwidthReadPass(width, from.get(), bytes), words * (words + 1) / 2);

        for (const bool streaming : {false, true}) {
            to[words] = 7;  // the word past the end stays as it is
            sysinfo::BandwidthWritePass(width, to.get(), bytes, 0xABCDu, streaming);
            for (std::uint64_t i = 0; i < words; ++i) ASSERT_EQ(to[i], 0xABCDu) << i;
            sysinfo::BandwidthCopyPass(width, to.get(), from.get(), bytes, streaming);
            for (std::uint64_t i = 0; i < words; ++i) ASSERT_EQ(to[i], i + 1) << i;
            EXPECT_EQ(to[words], 7u);
        }
    }
}

TEST(BandwidthCurve, HandsOverEachPointWithEveryFigureAndStopsWhenCancelled) {
    std::atomic<bool> cancel{false};
    std::vector<std::uint64_t> seen;
    sysinfo::BandwidthOptions options;
    options.threads = 2;
    const auto curve = sysinfo::MeasureBandwidthCurve({4 * KiB, 8 * KiB, 16 * KiB}, options, cancel,
                                                      [&](const sysinfo::BandwidthPoint& p) {
                                                          seen.push_back(p.bytes);
                                                          EXPECT_GT(p.readBytesPerSecond, 0.0);
                                                          EXPECT_GT(p.writeBytesPerSecond, 0.0);
                                                          EXPECT_GT(p.copyBytesPerSecond, 0.0);
                                                          // Cancelling inside the second callback must keep
                                                          // the 16 KiB block from being handed over, while
                                                          // both finished points stay in the result.
                                                          if (seen.size() == 2) cancel = true;
                                                      });
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{4 * KiB, 8 * KiB}));
    EXPECT_EQ(curve.size(), 2u);
}

}  // namespace
