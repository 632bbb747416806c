#include "diag/stress_run.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

#include "diag/stress_worker.h"
#include "platform/affinity.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kPageBytes = 4096;

// The buffer, unmapped when the run is over. Its pages are first touched by the thread that
// tests them, so that they sit near that thread's processor.
class MappedBuffer {
public:
    explicit MappedBuffer(std::uint64_t bytes) : bytes_(bytes) {
        void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) {
            error_ = std::strerror(errno);
        } else {
            start_ = static_cast<std::uint64_t*>(start);
            // Large pages halve the cost of first touching the buffer and spare the passes most
            // TLB misses; without them the run is the same, only slower to start.
            madvise(start, bytes, MADV_HUGEPAGE);
        }
    }
    ~MappedBuffer() {
        if (start_ != nullptr) munmap(start_, bytes_);
    }
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;

    std::uint64_t* Start() const { return start_; }
    const std::string& Error() const { return error_; }

private:
    std::uint64_t bytes_;
    std::uint64_t* start_ = nullptr;
    std::string error_;
};

StressProgress ProgressOf(const StressShared& shared, Clock::time_point start) {
    StressProgress progress;
    progress.elapsed = Clock::now() - start;
    progress.passes = shared.passes.load(std::memory_order_relaxed);
    progress.bytesVerified = shared.bytesVerified.load(std::memory_order_relaxed);
    progress.errors = shared.errors.Count();
    return progress;
}

// The thread body: pinned while there is a processor for it, then the loop.
void ThreadMain(const StressRegion& region, const std::vector<unsigned>& processors, int& pinnedTo,
                StressShared& shared) {
    if (region.thread < processors.size() && platform::PinCurrentThread(processors[region.thread])) {
        pinnedTo = static_cast<int>(processors[region.thread]);
    }
    RunStressThread(region, shared);
}

// Waits for the duration or the stop, reporting progress on the way.
bool WaitForEnd(const StressPlan& plan, const std::atomic<bool>& stopRequested,
                const std::function<void(const StressProgress&)>& onProgress,
                const StressShared& shared, Clock::time_point start) {
    const auto deadline = start + plan.duration;
    for (;;) {
        if (stopRequested.load()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(plan.progressInterval, deadline - now));
        if (onProgress) onProgress(ProgressOf(shared, start));
    }
}

}  // namespace

std::uint64_t StressMinimumBytes(unsigned threads) { return std::uint64_t(threads) * kPageBytes; }

StressSummary RunStress(const StressPlan& plan, const std::atomic<bool>& stopRequested,
                        const std::function<void(const StressProgress&)>& onProgress) {
    StressSummary summary;
    summary.threads = plan.threads;
    summary.duration = plan.duration;
    summary.regionBytes = plan.threads == 0 ? 0 : plan.bytes / plan.threads / kPageBytes * kPageBytes;
    summary.bufferBytes = summary.regionBytes * plan.threads;
    if (summary.regionBytes == 0) {
        summary.failure = "the memory is too small for " + std::to_string(plan.threads) + " threads";
        return summary;
    }
    const MappedBuffer buffer(summary.bufferBytes);
    if (buffer.Start() == nullptr) {
        summary.failure = "cannot reserve " + std::to_string(summary.bufferBytes) +
                          " bytes: " + buffer.Error();
        return summary;
    }
    summary.bufferAddress = reinterpret_cast<std::uintptr_t>(buffer.Start());

    std::atomic<bool> stop{false};
    StressErrorLog errors;
    StressShared shared{stop, errors, plan.fault, buffer.Start(), plan.segmentBytes};
    const std::size_t regionElements = summary.regionBytes / sizeof(std::uint64_t);
    std::vector<StressRegion> regions;
    for (unsigned t = 0; t < plan.threads; ++t) {
        regions.push_back({t, buffer.Start() + std::size_t(t) * regionElements, regionElements});
    }
    summary.pinnedTo.assign(plan.threads, -1);

    const auto start = Clock::now();
    std::vector<std::thread> threads;
    try {
        for (unsigned t = 0; t < plan.threads; ++t) {
            threads.emplace_back(ThreadMain, std::cref(regions[t]), std::cref(plan.processors),
                                 std::ref(summary.pinnedTo[t]), std::ref(shared));
        }
        summary.cutShort = WaitForEnd(plan, stopRequested, onProgress, shared, start);
    } catch (const std::exception& error) {
        summary.failure = std::string("cannot start the threads: ") + error.what();
    }
    stop.store(true);
    for (std::thread& thread : threads) thread.join();

    summary.figures = ProgressOf(shared, start);
    summary.firstErrors = errors.Kept();
    return summary;
}
