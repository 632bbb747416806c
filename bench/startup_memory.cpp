// The start-up figures two ways, side by side on this machine, each in processes of its own,
// alternated, with the peak memory of each process:
//   new: "Mem read" and "Mem write" over the first 16 MiB of the work buffer, flushed from every
//        cache level before each sweep, the middle of three rounds of sweeps whose times add up to
//        5 ms (what the program does; --round MS tries rounds of another length);
//   old: the way before it, kept here only: a block four times the last-level cache (a power of
//        two, at most 256 MiB), committed on a thread while the in-cache passes run, then swept
//        unflushed in three rounds of at least 30 ms by the tick counter.
// Then the diagnostic's memory read-back rate beside "Mem read" and the L3 read figure of
// --bandwidth, with the caches flushed before each pass (the program) and without (before), and
// the report's memory read figure from its flushed 16 MiB block beside its L3 figure over the same
// block and the block past the caches it read before; last, in one process, parts of a 256 MiB
// block read just after their own flush against the block read through.
//   startup_memory [PAIRS] [--round MS]   PAIRS alternated pairs of processes (5)
//   startup_memory --one new|old [MS]     one process: one line of figures
// The machine's other work changes every figure: compare within one run, and read the medians.
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "bench/memory_read_pass.h"
#include "bench/work_buffer.h"
#include "diag/pattern_sweeps.h"
#include "platform/cache_flush.h"
#include "platform/priority.h"
#include "platform/processor_report.h"
#include "platform/tick.h"
#include "support/timed_process.h"
#include "sysinfo/bandwidth_levels.h"
#include "sysinfo/bandwidth_plan.h"
#include "sysinfo/memory_rounds.h"
#include "sysinfo/memory_write.h"
#include "sysinfo/startup_measurements.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- The old way, as the program had it.

class OldBlock {
  public:
    explicit OldBlock(std::uint64_t bytes) : bytes_(bytes) {
        void* start =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) {
            bytes_ = 0;
            return;
        }
        start_ = start;
        madvise(start_, bytes_, MADV_HUGEPAGE);
        committed_ =
            std::async(std::launch::async, [at = static_cast<volatile char*>(start_), bytes] {
                for (std::uint64_t i = 0; i < bytes; i += 4096) at[i] = 0;
            });
    }
    ~OldBlock() {
        if (committed_.valid()) committed_.wait();
        if (start_ != nullptr) munmap(start_, bytes_);
    }
    OldBlock(const OldBlock&) = delete;
    OldBlock& operator=(const OldBlock&) = delete;

    std::int64_t* Elements() {
        if (committed_.valid()) committed_.get();
        return static_cast<std::int64_t*>(start_);
    }
    std::uint64_t Bytes() const { return bytes_; }

  private:
    void* start_ = nullptr;
    std::uint64_t bytes_ = 0;
    std::future<void> committed_;
};

std::uint64_t OldBlockBytes(const ReportedCacheSizes& reported) {
    const std::uint64_t wanted = 4 * reported.lastLevel;
    if (reported.lastLevel == 0 || wanted <= (16ull << 20)) return 0;
    return std::min<std::uint64_t>(std::bit_ceil(wanted), 256ull << 20);
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The old rounds' figure again, from the thread's own running time: what it would have been had
// no other process taken the processor during a round (not a figure the program ever showed).
double oldReadByCpu = 0, oldWriteByCpu = 0;

// Best of three rounds, each whole sweeps until 30 ms have passed by the tick counter.
template <class Sweep>
std::int32_t OldRounds(std::uint64_t bytesPerSweep, std::uint64_t bytesPerUnit, Sweep sweep,
                       double& byCpu) {
    std::int64_t best = 0;
    for (int round = 0; round < 3; ++round) {
        const double cpuStart = ThreadSeconds();
        const std::uint32_t start = platform::GetTickCount();
        std::uint64_t sweeps = 0;
        std::int32_t elapsed = 0;
        do {
            sweep();
            ++sweeps;
            elapsed = platform::TickDifference(start, platform::GetTickCount());
        } while (elapsed >= 0 && elapsed < 30);
        const long double perSecond = static_cast<long double>(bytesPerSweep) * sweeps * 1000.0L /
                                      std::max<std::int32_t>(elapsed, 1) /
                                      static_cast<long double>(bytesPerUnit);
        best = std::max(best, static_cast<std::int64_t>(perSecond));
        byCpu = std::max(byCpu, double(bytesPerSweep) * double(sweeps) /
                                    (ThreadSeconds() - cpuStart) / double(bytesPerUnit));
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(best, INT32_MAX));
}

// Where the series' 16 MiB block was already four times the last level the old way read the
// series' own figure; here that case sweeps the work buffer in rounds, near enough for a bench.
MemorySpeeds OldWay(OldBlock* block) {
    std::int64_t* elements = block != nullptr ? block->Elements() : WorkBuffer;
    const std::uint64_t bytes = block != nullptr ? block->Bytes() : 16ull << 20;
    const std::size_t count = bytes / 8;
    MemorySpeeds speeds;
    speeds.blockBytes = bytes;
    speeds.write = OldRounds(
        bytes, 1000000, [&] { MemoryWriteSweep(elements, count); }, oldWriteByCpu);
    speeds.read = OldRounds(
        bytes, 1 << 20, [&] { ReadSweep(elements, std::int32_t(count)); }, oldReadByCpu);
    return speeds;
}

// ---- One process: the whole start-up measurement one way, one line.

// The program's memory figures with rounds of another length.
MemorySpeeds NewWayWithRounds(std::uint64_t roundNanoseconds) {
    constexpr std::size_t elements = 2097152;
    constexpr std::uint64_t bytes = elements * 8;
    MemorySpeeds speeds;
    speeds.flushed = platform::MachineCacheFlush().Possible();
    speeds.blockBytes = bytes;
    speeds.write = MemoryRoundsFigure(
        WorkBuffer, bytes, bytes, 1000000, [] { MemoryWriteSweep(WorkBuffer, elements); },
        roundNanoseconds);
    speeds.read = MemoryRoundsFigure(
        WorkBuffer, bytes, bytes, 1 << 20, [] { ReadSweep(WorkBuffer, elements); },
        roundNanoseconds);
    return speeds;
}

int RunOne(const std::string& way, std::uint64_t roundNanoseconds) {
    platform::SetPriorityClass(platform::PriorityClass::RealTime);
    platform::SetThreadPriority(platform::ThreadPriority::TimeCritical);
    const ReportedCacheSizes reported = MachineReportedSizes();
    const auto start = Clock::now();
    Clock::time_point passesEnd;
    int passes = 0;
    const auto afterPass = [&] {
        if (++passes == 23) passesEnd = Clock::now();
    };
    StartupMeasurements m;
    if (way == "old") {
        const std::uint64_t bytes = OldBlockBytes(reported);
        std::unique_ptr<OldBlock> block = bytes != 0 ? std::make_unique<OldBlock>(bytes) : nullptr;
        m = MeasureStartupFigures(reported, afterPass, [&] { return OldWay(block.get()); });
    } else if (roundNanoseconds != MemoryRoundNanoseconds) {
        m = MeasureStartupFigures(reported, afterPass,
                                  [&] { return NewWayWithRounds(roundNanoseconds); });
    } else {
        m = MeasureStartupFigures(reported, afterPass);
    }
    const double total = Since(start);
    const double memory = std::chrono::duration<double>(Clock::now() - passesEnd).count();
    std::printf("%.4f %.4f %d %d %llu %d %.0f %.0f\n", total, memory, m.memory.read, m.memory.write,
                static_cast<unsigned long long>(m.memory.blockBytes >> 20),
                m.memory.flushed ? 1 : 0, oldReadByCpu, oldWriteByCpu);
    return 0;
}

struct OneRun {
    double total = 0, memory = 0, wall = 0;
    double read = 0, write = 0;
    double readByCpu = 0, writeByCpu = 0;
    double peakMiB = 0;
    unsigned blockMiB = 0;
    int flushed = 0;
};

// Runs this program with --one WAY; its figures, its wall time and its peak resident memory.
OneRun RunChild(const char* self, const char* way, const char* roundMs) {
    // A file of our own (not a name another user could have put a link at) for its one line.
    std::string out = (std::filesystem::temp_directory_path() / "startup_memory.XXXXXX").string();
    const int made = mkstemp(out.data());
    if (made < 0) std::exit(2);
    close(made);
    // The child touches no store: any data home will do.
    const TimedProcess timed =
        TimeProcess(self, {"--one", way, roundMs}, std::filesystem::temp_directory_path(), out);
    std::ifstream printed(out);
    const std::string text{std::istreambuf_iterator<char>(printed), {}};
    std::filesystem::remove(out);
    OneRun run;
    run.wall = timed.ms / 1000.0;
    run.peakMiB = timed.maxRssKib / 1024.0;
    int read = 0, write = 0;
    if (std::sscanf(text.c_str(), "%lf %lf %d %d %u %d %lf %lf", &run.total, &run.memory, &read,
                    &write, &run.blockMiB, &run.flushed, &run.readByCpu, &run.writeByCpu) != 8)
        std::fprintf(stderr, "startup_memory: the %s process printed no figures\n", way);
    run.read = read;
    run.write = write;
    return run;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class Field>
double MedianOf(const std::vector<OneRun>& runs, Field field) {
    std::vector<double> values;
    for (const OneRun& run : runs) values.push_back(run.*field);
    return Median(values);
}

// ---- The diagnostic's read-back.

// Seconds of one read-back pass (the flush before it included) of the memory test, from the
// times between the hook calls of one kernel call of `passes` passes; the median pass.
double ReadBackPassSeconds(std::int32_t passes) {
    std::vector<double> at;
    RamReadSweep(WorkBuffer, RamSweepElements, passes,
                 [&](std::int32_t) { at.push_back(double(platform::GetNanoseconds()) * 1e-9); });
    at.push_back(double(platform::GetNanoseconds()) * 1e-9);
    std::vector<double> each;
    for (std::size_t i = 1; i < at.size(); ++i) each.push_back(at[i] - at[i - 1]);
    return Median(each);
}

// Seconds to flush the 8 MiB region after a pass has read it into the caches; the median of a few.
double FlushSeconds() {
    std::vector<double> each;
    for (int i = 0; i < 9; ++i) {
        // Fill, flush, one read-back: the region's lines are in the caches, clean, as before a
        // pass.
        RamReadSweep(WorkBuffer, RamSweepElements, 0, [](std::int32_t) {});
        const std::uint64_t start = platform::GetNanoseconds();
        platform::FlushFromCaches(WorkBuffer, std::size_t(RamSweepElements) * 8);
        each.push_back(double(platform::GetNanoseconds() - start) * 1e-9);
    }
    return Median(each);
}

double L3ReadFigure() {
    const platform::ProcessorReport& report = platform::MachineProcessorReport();
    sysinfo::BandwidthPlan plan = sysinfo::MachineBandwidthPlan(report.caches, 1);
    plan.options.readOnly = true;
    const std::atomic<bool> cancel{false};
    for (const auto& level : sysinfo::PeakReadByLevel(
             sysinfo::MeasureBandwidthCurve(plan.sizes, plan.options, cancel), report.caches))
        if (level.level == "L3") return level.readBytesPerSecond;
    return 0;
}

// The report's memory read figure, median of five each way: the 16 MiB block flushed before each
// pass (now), and the block past the caches it read before (four times the largest cache, at least
// 64 MiB, at most 256 MiB; one thread, best of its runs of passes).
void ReportMemoryRead() {
    const platform::ProcessorReport& report = platform::MachineProcessorReport();
    std::uint64_t largest = 0;
    for (const auto& cache : sysinfo::DataCacheLevels(report.caches))
        largest = std::max(largest, cache.sizeBytes);
    const std::uint64_t oldBlock =
        std::min(std::max(4 * largest, std::uint64_t{64} << 20), std::uint64_t{256} << 20);
    sysinfo::BandwidthOptions options;
    options.readOnly = true;
    const std::atomic<bool> cancel{false};
    sysinfo::BandwidthOptions sameBlock = options;
    sameBlock.readBlock = WorkBuffer;
    std::vector<double> flushed, unflushed, past;
    for (int i = 0; i < 5; ++i) {
        if (const auto memory = sysinfo::FlushedMemoryRead(WorkBuffer, sysinfo::ReadPeakBlockBytes,
                                                           sysinfo::WidestVectorWidth()))
            flushed.push_back(memory->readBytesPerSecond);
        const auto l3 =
            sysinfo::MeasureBandwidthCurve({sysinfo::ReadPeakBlockBytes}, sameBlock, cancel);
        if (!l3.empty()) unflushed.push_back(l3.front().readBytesPerSecond);
        const auto curve = sysinfo::MeasureBandwidthCurve({oldBlock}, options, cancel);
        if (!curve.empty()) past.push_back(curve.front().readBytesPerSecond);
    }
    // The same block read in single passes, timed by the wall clock and by the thread's own CPU
    // time: what the runs above would give had no other process taken the core during a run.
    double byWall = 0, byCpu = 0, flushedByWall = 0, flushedByCpu = 0;
    const auto width = sysinfo::WidestVectorWidth();
    auto* block = static_cast<std::byte*>(std::aligned_alloc(2u << 20, oldBlock));
    if (block != nullptr) {
        madvise(block, oldBlock, MADV_HUGEPAGE);
        std::memset(block, 1, oldBlock);
        std::uint64_t sink = 0;
        for (int i = 0; i < 20; ++i) {
            // Every other pass from the block flushed first: the same block both ways.
            const bool flush = i % 2 == 1;
            if (flush) platform::FlushFromCaches(block, oldBlock);
            const auto start = Clock::now();
            const double cpuStart = ThreadSeconds();
            sink += sysinfo::BandwidthReadPass(width, block, oldBlock);
            double& cpu = flush ? flushedByCpu : byCpu;
            double& wall = flush ? flushedByWall : byWall;
            cpu = std::max(cpu, double(oldBlock) / (ThreadSeconds() - cpuStart));
            wall = std::max(wall, double(oldBlock) / Since(start));
        }
        asm volatile("" : : "r"(sink));
        std::free(block);
    }
    std::printf("\nthe report's Memory read (median of 5, GB/s)\n");
    std::printf("  16 MiB, flushed before each pass (now): %6.1f\n", Median(flushed) / 1e9);
    std::printf("  the same block unflushed (its L3 read): %6.1f\n", Median(unflushed) / 1e9);
    std::printf("  %3llu MiB past the caches (before):       %6.1f\n",
                static_cast<unsigned long long>(oldBlock >> 20), Median(past) / 1e9);
    std::printf(
        "    its fastest of 10 single passes:      %6.1f by the wall clock, %.1f by CPU time\n",
        byWall / 1e9, byCpu / 1e9);
    std::printf(
        "    the same, flushed before each pass:   %6.1f by the wall clock, %.1f by CPU time\n",
        flushedByWall / 1e9, flushedByCpu / 1e9);
}

// Why "Mem read" can read above the block past the caches: in one process, a 256 MiB block read
// three ways, the median over 15 rounds of each way's ratio to the block read straight through
// after a whole flush: each 16 MiB part read at once after its own flush (as "Mem read" reads), and
// the block read part by part with 0.3 ms idle between parts (about a flush's time), flushed whole
// before.
void JustFlushedParts() {
    constexpr std::uint64_t bytes = 256ull << 20, part = 16ull << 20, parts = bytes / part;
    auto* block = static_cast<std::int64_t*>(std::aligned_alloc(2u << 20, bytes));
    if (block == nullptr) return;
    madvise(block, bytes, MADV_HUGEPAGE);
    std::memset(block, 1, bytes);
    const auto readPart = [&](std::uint64_t p) {
        const std::uint64_t start = platform::GetNanoseconds();
        ReadSweep(block + p * part / 8, std::int32_t(part / 8));
        return platform::GetNanoseconds() - start;
    };
    std::vector<double> through, justFlushed, paused;
    for (int round = 0; round < 15; ++round) {
        platform::FlushFromCaches(block, bytes);
        const std::uint64_t start = platform::GetNanoseconds();
        ReadSweep(block, std::int32_t(bytes / 8));
        const double whole = double(platform::GetNanoseconds() - start);
        std::uint64_t flushedEach = 0, withPauses = 0;
        for (std::uint64_t p = 0; p < parts; ++p) {
            platform::FlushFromCaches(block + p * part / 8, part);
            flushedEach += readPart(p);
        }
        platform::FlushFromCaches(block, bytes);
        for (std::uint64_t p = 0; p < parts; ++p) {
            const std::uint64_t until = platform::GetNanoseconds() + 300000;
            while (platform::GetNanoseconds() < until) {
            }
            withPauses += readPart(p);
        }
        through.push_back(double(bytes) / whole * 1e9 / (1 << 20));
        justFlushed.push_back(whole / double(flushedEach));
        paused.push_back(whole / double(withPauses));
    }
    std::free(block);
    std::printf(
        "\none process: 256 MiB read through after a whole flush (median %.0f MiB/s), and\n",
        Median(through));
    std::printf("  each 16 MiB part read at once after its own flush: %.2f times as fast\n",
                Median(justFlushed));
    std::printf("  part by part, 0.3 ms idle between parts:           %.2f times as fast\n",
                Median(paused));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--one")
        return RunOne(argv[2], std::strtoull(argv[3], nullptr, 10) * 1000000);
    int pairs = 5;
    std::string roundMs = std::to_string(MemoryRoundNanoseconds / 1000000);
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--round" && i + 1 < argc)
            roundMs = argv[++i];
        else
            pairs = std::max(1, std::atoi(argv[i]));
    }
    char loadText[64] = {};
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        if (std::fgets(loadText, sizeof loadText, load) == nullptr) loadText[0] = 0;
        std::fclose(load);
    }
    std::printf("load average at start: %s", loadText);
    std::printf("the new way's rounds: %s ms\n", roundMs.c_str());
    const platform::CacheFlush flush = platform::MachineCacheFlush();
    std::printf("flush instruction: %s, %u-byte lines\n",
                flush.instruction == platform::FlushInstruction::Clflushopt ? "CLFLUSHOPT"
                : flush.instruction == platform::FlushInstruction::Clflush  ? "CLFLUSH"
                                                                            : "none",
                flush.lineBytes);

    std::vector<OneRun> fresh, old;
    for (int i = 0; i < pairs; ++i) {
        // Alternated, and which goes first alternates too.
        if (i % 2 == 0) {
            fresh.push_back(RunChild("/proc/self/exe", "new", roundMs.c_str()));
            old.push_back(RunChild("/proc/self/exe", "old", roundMs.c_str()));
        } else {
            old.push_back(RunChild("/proc/self/exe", "old", roundMs.c_str()));
            fresh.push_back(RunChild("/proc/self/exe", "new", roundMs.c_str()));
        }
    }
    std::printf("\nstart-up figures, median of %d processes each (alternated)\n", pairs);
    std::printf("%-34s %12s %12s %8s\n", "", "new", "old", "new/old");
    const auto row = [&](const char* name, double OneRun::*field, const char* format) {
        const double a = MedianOf(fresh, field), b = MedianOf(old, field);
        char left[32], right[32];
        std::snprintf(left, sizeof left, format, a);
        std::snprintf(right, sizeof right, format, b);
        std::printf("%-34s %12s %12s %8.2f\n", name, left, right, b != 0 ? a / b : 0);
    };
    row("Mem read (MiB/s)", &OneRun::read, "%.0f");
    row("Mem write (million bytes/s)", &OneRun::write, "%.0f");
    std::printf("%-34s %12s %12.0f\n", "Mem read, old way by CPU time", "",
                MedianOf(old, &OneRun::readByCpu));
    std::printf("%-34s %12s %12.0f\n", "Mem write, old way by CPU time", "",
                MedianOf(old, &OneRun::writeByCpu));
    row("start-up measurements (s)", &OneRun::total, "%.3f");
    row("  of which memory figures (s)", &OneRun::memory, "%.3f");
    row("process wall time (s)", &OneRun::wall, "%.3f");
    row("peak resident memory (MiB)", &OneRun::peakMiB, "%.1f");
    std::printf("block: new %u MiB (%s), old %u MiB\n", fresh.front().blockMiB,
                fresh.front().flushed ? "flushed" : "not flushed", old.front().blockMiB);
    std::printf("each process (new read/write, old read/write):\n");
    for (int i = 0; i < pairs; ++i)
        std::printf("  %6.0f %6.0f   %6.0f %6.0f\n", fresh[i].read, fresh[i].write, old[i].read,
                    old[i].write);

    // The diagnostic's read-back: 8 MiB per pass, as many passes as one tenth of "Mem read" / 5.
    const double memRead = MedianOf(fresh, &OneRun::read);
    const auto passes = std::int32_t(std::max(20.0, memRead / 50));
    const double regionMiB = RamSweepElements * 8.0 / (1 << 20);
    const double flushed = ReadBackPassSeconds(passes);
    const double flushAlone = FlushSeconds();
    platform::SetMachineCacheFlush(platform::CacheFlush{});
    const double unflushed = ReadBackPassSeconds(passes);
    platform::SetMachineCacheFlush(std::nullopt);
    const double l3 = L3ReadFigure();
    std::printf("\ndiagnostic read-back of the 8 MiB region (median pass of %d)\n", passes + 1);
    std::printf(
        "  flushed before each pass (now):  %7.0f MiB/s with the flush, %7.0f MiB/s reading alone"
        " (flush %.3f ms)\n",
        regionMiB / flushed, regionMiB / std::max(flushed - flushAlone, 1e-9), flushAlone * 1e3);
    std::printf("  not flushed (before):            %7.0f MiB/s\n", regionMiB / unflushed);
    std::printf("  Mem read (new, median):          %7.0f MiB/s\n", memRead);
    std::printf("  L3 read of --bandwidth:          %7.0f MiB/s\n", l3 / (1 << 20));
    ReportMemoryRead();
    JustFlushedParts();
}
