#include "sysinfo/bandwidth_curve.h"

#include <sys/mman.h>

#include <algorithm>
#include <barrier>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/affinity.h"
#include "platform/cache_flush.h"
#include "platform/tick.h"
#include "sysinfo/bandwidth_kernels.h"

namespace sysinfo {
namespace {

constexpr std::uint64_t HugePage = 2ull << 20;
// A timed run moves at least this much, so that the clock's resolution and the start of the
// threads are lost in it; the fastest of a few runs counts, as other processes share the cores.
constexpr std::uint64_t RunBytes = 32ull << 20;
constexpr int RunsSmall = 5;
constexpr int RunsLarge = 3;
constexpr std::uint64_t LargeBlock = 16ull << 20;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Block = std::unique_ptr<std::byte[], FreeDeleter>;

// Huge pages where the kernel grants them, every page committed before any timing.
Block CommittedBlock(std::uint64_t bytes) {
    const std::uint64_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    auto* memory = static_cast<std::byte*>(std::aligned_alloc(HugePage, rounded));
    if (memory == nullptr) return nullptr;
    madvise(memory, rounded, MADV_HUGEPAGE);
    std::memset(memory, 1, rounded);
    return Block(memory);
}

enum class Kind { Read, Write, Copy };

// The threads of one measurement: each pinned, each with its own blocks, all started together by
// the measuring thread and timed from the start of the first to the end of the last.
class Team {
  public:
    Team(unsigned threads, std::uint64_t largest, const BandwidthOptions& options)
        : options_(options), start_(threads + 1), done_(threads + 1), flushing_(threads, 0) {
        const std::vector<unsigned> allowed = platform::AllowedProcessors();
        for (unsigned i = 0; i < threads; ++i)
            workers_.emplace_back(
                [this, i, largest, cpu = allowed[i % allowed.size()]] { Work(i, cpu, largest); });
        start_.arrive_and_wait();  // every block committed
        done_.arrive_and_wait();
    }
    ~Team() {
        quit_ = true;
        start_.arrive_and_wait();
        for (auto& worker : workers_) worker.join();
    }
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    bool Ready() const { return ready_.load(); }

    // Seconds for every thread to run `reps` passes of one kind over `bytes`; the flushes before
    // flushed reads are taken out (those of the thread that flushed least, so that no time is
    // taken out in which another thread was still reading).
    double Time(Kind kind, std::uint64_t bytes, std::uint64_t reps, bool streaming) {
        kind_ = kind;
        streaming_ = streaming;
        bytes_ = bytes;
        reps_ = reps;
        const std::uint64_t begin = platform::GetNanoseconds();
        start_.arrive_and_wait();
        done_.arrive_and_wait();
        const std::uint64_t elapsed = platform::GetNanoseconds() - begin;
        const std::uint64_t flushing = *std::min_element(flushing_.begin(), flushing_.end());
        return static_cast<double>(
                   std::max<std::uint64_t>(elapsed - std::min(elapsed, flushing), 1)) *
               1e-9;
    }

  private:
    void Work(unsigned index, unsigned cpu, std::uint64_t largest) {
        platform::PinCurrentThread(cpu);
        // Allocated and committed by the thread that uses them, so they lie on its memory node.
        const bool given = options_.readOnly && options_.readBlock != nullptr;
        Block from = given ? nullptr : CommittedBlock(largest);
        Block to = options_.readOnly ? nullptr : CommittedBlock(largest);
        const auto* source = given ? static_cast<const std::byte*>(options_.readBlock) : from.get();
        if (source == nullptr || (to == nullptr && !options_.readOnly)) ready_ = false;
        start_.arrive_and_wait();
        done_.arrive_and_wait();
        std::uint64_t sink = 0;
        for (;;) {
            start_.arrive_and_wait();
            if (quit_) break;
            flushing_[index] = 0;
            if (ready_) {
                for (std::uint64_t r = 0; r < reps_; ++r) {
                    switch (kind_) {
                        case Kind::Read:
                            if (options_.flushBeforeRead) {
                                const std::uint64_t flushStart = platform::GetNanoseconds();
                                platform::FlushFromCaches(source, bytes_);
                                flushing_[index] += platform::GetNanoseconds() - flushStart;
                            }
                            sink += BandwidthReadPass(options_.width, source, bytes_);
                            break;
                        case Kind::Write:
                            BandwidthWritePass(options_.width, to.get(), bytes_, r, streaming_);
                            break;
                        case Kind::Copy:
                            BandwidthCopyPass(options_.width, to.get(), source, bytes_, streaming_);
                            break;
                    }
                }
            }
            done_.arrive_and_wait();
        }
        asm volatile("" : : "r"(sink));
    }

    BandwidthOptions options_;
    std::barrier<> start_;
    std::barrier<> done_;
    // Nanoseconds each thread spent flushing in the last timing; written by that thread before the
    // done barrier, read by the measuring thread after it.
    std::vector<std::uint64_t> flushing_;
    std::vector<std::thread> workers_;
    std::atomic<bool> ready_{true};
    bool quit_ = false;
    // Written by the measuring thread before the start barrier, read by the workers after it.
    Kind kind_ = Kind::Read;
    bool streaming_ = false;
    std::uint64_t bytes_ = 0;
    std::uint64_t reps_ = 0;
};

double BestBytesPerSecond(Team& team, Kind kind, std::uint64_t bytes, unsigned threads,
                          bool streaming) {
    const std::uint64_t reps = std::max<std::uint64_t>(1, RunBytes / bytes);
    team.Time(kind, bytes, 1, streaming);  // the block into the caches it fits in
    double best = 1e300;
    const int runs = bytes >= LargeBlock ? RunsLarge : RunsSmall;
    for (int run = 0; run < runs; ++run)
        best = std::min(best, team.Time(kind, bytes, reps, streaming));
    return static_cast<double>(bytes) * static_cast<double>(reps) * threads / best;
}

// Which stores win depends on how much of the last cache this processor really has (a virtual
// machine reports its host's), so from the plan's size up both are timed and the faster counts.
void BestStores(Team& team, Kind kind, std::uint64_t bytes, const BandwidthOptions& options,
                double& bytesPerSecond, bool& streaming) {
    bytesPerSecond = BestBytesPerSecond(team, kind, bytes, options.threads, false);
    streaming = false;
    if (bytes < options.tryStreamingFromBytes) return;
    const double bypassing = BestBytesPerSecond(team, kind, bytes, options.threads, true);
    if (bypassing > bytesPerSecond) {
        bytesPerSecond = bypassing;
        streaming = true;
    }
}

}  // namespace

std::uint64_t BandwidthReadPass(VectorWidth width, const void* block, std::uint64_t bytes) {
    switch (width) {
        case VectorWidth::Sse2:
            return kernels::ReadSse2(block, bytes);
        case VectorWidth::Avx2:
            return kernels::ReadAvx2(block, bytes);
        case VectorWidth::Avx512:
            return kernels::ReadAvx512(block, bytes);
    }
    return 0;
}

void BandwidthWritePass(VectorWidth width, void* block, std::uint64_t bytes, std::uint64_t value,
                        bool streaming) {
    switch (width) {
        case VectorWidth::Sse2:
            return kernels::WriteSse2(block, bytes, value, streaming);
        case VectorWidth::Avx2:
            return kernels::WriteAvx2(block, bytes, value, streaming);
        case VectorWidth::Avx512:
            return kernels::WriteAvx512(block, bytes, value, streaming);
    }
}

void BandwidthCopyPass(VectorWidth width, void* to, const void* from, std::uint64_t bytes,
                       bool streaming) {
    switch (width) {
        case VectorWidth::Sse2:
            return kernels::CopySse2(to, from, bytes, streaming);
        case VectorWidth::Avx2:
            return kernels::CopyAvx2(to, from, bytes, streaming);
        case VectorWidth::Avx512:
            return kernels::CopyAvx512(to, from, bytes, streaming);
    }
}

std::vector<BandwidthPoint> MeasureBandwidthCurve(
    const std::vector<std::uint64_t>& sizes, const BandwidthOptions& options,
    const std::atomic<bool>& cancel, const std::function<void(const BandwidthPoint&)>& pointReady) {
    std::vector<BandwidthPoint> curve;
    if (sizes.empty() || options.threads == 0) return curve;
    const std::uint64_t largest = *std::max_element(sizes.begin(), sizes.end());
    Team team(options.threads,
              (largest + BandwidthStepBytes - 1) / BandwidthStepBytes * BandwidthStepBytes,
              options);
    if (!team.Ready()) return curve;
    for (const std::uint64_t size : sizes) {
        if (cancel.load(std::memory_order_relaxed)) break;
        const std::uint64_t bytes =
            std::max(size / BandwidthStepBytes * BandwidthStepBytes, BandwidthStepBytes);
        BandwidthPoint point;
        point.bytes = bytes;
        point.readBytesPerSecond =
            BestBytesPerSecond(team, Kind::Read, bytes, options.threads, false);
        if (!options.readOnly) {
            BestStores(team, Kind::Write, bytes, options, point.writeBytesPerSecond,
                       point.streamingWrite);
            BestStores(team, Kind::Copy, bytes, options, point.copyBytesPerSecond,
                       point.streamingCopy);
        }
        curve.push_back(point);
        if (pointReady) pointReady(point);
    }
    return curve;
}

}  // namespace sysinfo
