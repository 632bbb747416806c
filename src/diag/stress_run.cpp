#include "diag/stress_run.h"

#include <sys/mman.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

#include "diag/stress_worker.h"
#include "platform/affinity.h"
#include "platform/processor_report.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kPageBytes = kStressPageBytes;

// The buffer, unmapped when the run is over. Its pages are first touched by the thread that
// tests them, so that they sit near that thread's processor.
class MappedBuffer {
  public:
    explicit MappedBuffer(std::uint64_t bytes) : bytes_(bytes) {
        void* start =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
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

// Takes the run's seconds: on the controlling thread, which reads sysfs while the others work.
class Watch {
  public:
    Watch(const StressPlan& plan, StressShared& shared, Clock::time_point start)
        : plan_(plan),
          shared_(shared),
          start_(start),
          throttleAtStart_(ReadThermal().ThrottleCount()) {}

    StressProgress Progress() const {
        StressProgress progress;
        progress.elapsed = Elapsed();
        progress.passes = shared_.passes.load(std::memory_order_relaxed);
        progress.bytesVerified = shared_.bytesVerified.load(std::memory_order_relaxed);
        progress.errors = shared_.errors.Count();
        if (!timeline_.empty()) {
            progress.lowestClockMhz = timeline_.back().LowestClockMhz();
            progress.hottestCelsius = timeline_.back().celsius;
        }
        return progress;
    }

    // The run's time: since the start, less the time the process was stopped.
    std::chrono::duration<double> Elapsed() const { return Clock::now() - start_ - suspended_; }
    Clock::time_point NextSecond() const {
        return start_ + suspended_ + std::chrono::seconds(timeline_.size() + 1);
    }
    Clock::time_point Deadline() const { return start_ + suspended_ + plan_.duration; }
    std::chrono::duration<double> Suspended() const {
        return std::chrono::duration<double>(suspended_);
    }

    // Called as the controlling thread wakes, `late` after it meant to. A wake more than a second
    // late during which the process hardly used the processor means it was stopped (SIGSTOP, a
    // suspended job): that time is not the run's. A wake late because the threads kept the
    // processors busy used them all along, and counts.
    void NoteWake(Clock::duration late) {
        const Clock::duration used = ProcessCpuTime() - cpuAtWake_;
        cpuAtWake_ = ProcessCpuTime();
        if (late > std::chrono::seconds(1) && used * 10 < late) suspended_ += late;
    }

    void TakeSecond() {
        const double endsAt = Elapsed().count();
        StressSecond second;
        second.endsAt = endsAt;
        second.seconds = endsAt - (timeline_.empty() ? 0 : timeline_.back().endsAt);
        const std::uint64_t verified = shared_.bytesVerified.load(std::memory_order_relaxed);
        second.bytesVerified = verified - verifiedBefore_;
        verifiedBefore_ = verified;
        for (unsigned t = 0; t < plan_.threads; ++t) {
            second.clockMhz.push_back(shared_.clocks[t].mhz.exchange(0, std::memory_order_relaxed));
        }
        shared_.clockAsked.fetch_add(1, std::memory_order_relaxed);
        const platform::ThermalReading thermal = ReadThermal();
        second.celsius = thermal.HottestCelsius();
        const auto throttles = thermal.ThrottleCount();
        if (throttles && throttleAtStart_) {
            second.throttleEvents =
                *throttles >= *throttleAtStart_ ? *throttles - *throttleAtStart_ : 0;
        }
        second.errors = shared_.errors.Count();
        if (plan_.onSecond) plan_.onSecond(second);
        timeline_.push_back(std::move(second));
    }

    // The part of a second the run ended in: kept when it is long enough to say something, or
    // when the run was shorter than a second.
    void TakeLastPart() {
        const double endsAt = Elapsed().count();
        const double last = timeline_.empty() ? 0 : timeline_.back().endsAt;
        if (timeline_.empty() || endsAt - last >= 0.1) TakeSecond();
    }

    std::vector<StressSecond> Timeline() && { return std::move(timeline_); }

  private:
    platform::ThermalReading ReadThermal() const { return platform::ReadThermal(plan_.sysRoot); }

    static Clock::duration ProcessCpuTime() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                           std::chrono::nanoseconds(t.tv_nsec));
    }

    const StressPlan& plan_;
    StressShared& shared_;
    Clock::time_point start_;
    std::optional<std::uint64_t> throttleAtStart_;
    Clock::duration suspended_{0};
    Clock::duration cpuAtWake_ = ProcessCpuTime();
    std::uint64_t verifiedBefore_ = 0;
    std::vector<StressSecond> timeline_;
};

// The thread body: pinned while there is a processor for it, then the loop.
void ThreadMain(const StressRegion& region, const std::vector<unsigned>& processors, int& pinnedTo,
                StressShared& shared) {
    if (region.thread < processors.size() &&
        platform::PinCurrentThread(processors[region.thread])) {
        pinnedTo = static_cast<int>(processors[region.thread]);
    }
    RunStressThread(region, shared);
}

// Waits for the duration, the stop or the threads' end, watching and reporting on the way.
bool WaitForEnd(const StressPlan& plan, const std::atomic<bool>& stopRequested,
                const std::function<void(const StressProgress&)>& onProgress,
                const StressShared& shared, Watch& watch, unsigned threads) {
    for (;;) {
        if (stopRequested.load()) return true;
        auto now = Clock::now();
        if (now >= watch.NextSecond()) {
            watch.TakeSecond();
            now = Clock::now();
        }
        if (now >= watch.Deadline() || shared.threadsDone.load() == threads) return false;
        if (plan.endAtFirstError && shared.errors.Count() > 0) return false;
        const auto wake =
            std::min({now + plan.progressInterval, watch.Deadline(), watch.NextSecond()});
        std::this_thread::sleep_until(wake);
        watch.NoteWake(std::max(Clock::now() - wake, Clock::duration(0)));
        if (onProgress) onProgress(watch.Progress());
    }
}

}  // namespace

std::uint64_t StressMinimumBytes(unsigned threads) {
    return std::uint64_t(threads) * kPageBytes;
}

std::uint64_t StressBufferBytes(std::uint64_t bytes, unsigned threads) {
    return threads == 0 ? 0 : bytes / threads / kPageBytes * kPageBytes * threads;
}

const char* StressVerdictName(StressVerdict verdict) {
    switch (verdict) {
        case StressVerdict::Pass:
            return "PASS";
        case StressVerdict::Incomplete:
            return "INCOMPLETE";
        case StressVerdict::Fail:
            return "FAIL";
    }
    return "FAIL";
}

StressVerdict StressSummary::Verdict() const {
    if (!failure.empty() || figures.errors > 0) return StressVerdict::Fail;
    // A run that verified nothing found nothing wrong either: on a machine too busy to give it the
    // processor it says nothing about the memory, as one too short to cover it.
    return Covered() && !cutShort ? StressVerdict::Pass : StressVerdict::Incomplete;
}

StressSummary RunStress(const StressPlan& plan, const std::atomic<bool>& stopRequested,
                        const std::function<void(const StressProgress&)>& onProgress) {
    StressSummary summary;
    summary.threads = plan.threads;
    summary.duration = plan.duration;
    summary.bufferBytes = StressBufferBytes(plan.bytes, plan.threads);
    summary.regionBytes = plan.threads == 0 ? 0 : summary.bufferBytes / plan.threads;
    if (summary.regionBytes == 0) {
        summary.failure =
            "the memory is too small for " + std::to_string(plan.threads) + " threads";
        return summary;
    }
    const MappedBuffer buffer(summary.bufferBytes);
    if (buffer.Start() == nullptr) {
        summary.failure =
            "cannot reserve " + std::to_string(summary.bufferBytes) + " bytes: " + buffer.Error();
        return summary;
    }
    summary.bufferAddress = reinterpret_cast<std::uintptr_t>(buffer.Start());

    std::atomic<bool> stop{false};
    StressErrorLog errors;
    summary.path = plan.path.value_or(WidestStressPath());
    const std::uint64_t cacheBytes =
        plan.cacheBytes.value_or(platform::MachineProcessorReport().caches.LargestBytes());
    StressShared shared{stop,
                        errors,
                        plan.fault,
                        buffer.Start(),
                        plan.segmentBytes,
                        plan.segmentBytes <= cacheBytes,
                        summary.path,
                        plan.passLimit,
                        {},
                        {},
                        {},
                        {1},
                        std::make_unique<StressThreadClock[]>(plan.threads),
                        std::make_unique<std::atomic<std::uint64_t>[]>(plan.threads)};
    const std::size_t regionElements = summary.regionBytes / sizeof(std::uint64_t);
    std::vector<StressRegion> regions;
    for (unsigned t = 0; t < plan.threads; ++t) {
        regions.push_back({t, buffer.Start() + std::size_t(t) * regionElements, regionElements});
    }
    summary.pinnedTo.assign(plan.threads, -1);

    const auto start = Clock::now();
    Watch watch(plan, shared, start);
    std::vector<std::thread> threads;
    try {
        // Threads already running can keep this one from the processor for a long while: the
        // deadline and a stop are looked at before each start, not only once all have started.
        for (unsigned t = 0; t < plan.threads; ++t) {
            if (stopRequested.load() || Clock::now() >= watch.Deadline()) break;
            threads.emplace_back(ThreadMain, std::cref(regions[t]), std::cref(plan.processors),
                                 std::ref(summary.pinnedTo[t]), std::ref(shared));
        }
        summary.threadsStarted = unsigned(threads.size());
        summary.cutShort =
            WaitForEnd(plan, stopRequested, onProgress, shared, watch, summary.threadsStarted);
    } catch (const std::exception& error) {
        summary.failure = std::string("cannot start the threads: ") + error.what();
    }
    stop.store(true);
    for (std::thread& thread : threads) thread.join();

    summary.threadsStarted = unsigned(threads.size());
    for (unsigned t = 0; t < plan.threads; ++t) {
        summary.bytesCovered += std::min(summary.regionBytes, shared.verifiedBy[t].load());
    }
    watch.TakeLastPart();
    summary.figures = watch.Progress();
    summary.suspended = watch.Suspended();
    summary.firstErrors = errors.Kept();
    summary.timeline = std::move(watch).Timeline();
    return summary;
}
