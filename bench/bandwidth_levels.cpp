// Prints the bandwidth curve's read, write and copy figures beside independent loops over the same
// block (a C sum of 64-bit words, memset, memcpy) at a block in each cache level and in memory,
// mbw's MCBLOCK copy figure for memory where mbw is installed (apt-get install mbw), the time the
// latency and bandwidth curves take together, and the latency steps of five runs beside the
// caches the processor reports.
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/processor_report.h"
#include "sysinfo/bandwidth_curve.h"
#include "sysinfo/bandwidth_plan.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Returns memory the caller releases with std::free. aligned_alloc wants a multiple of the
// alignment, so the size is rounded up to whole 2 MiB units: 16 KiB takes 2 MiB.
std::uint64_t* Committed(std::uint64_t bytes) {
    auto* p = static_cast<std::uint64_t*>(
        std::aligned_alloc(2 << 20, (bytes + (2 << 20) - 1) / (2 << 20) * (2 << 20)));
    // Advised before the first touch, so that the page faults of the memset can already be served
    // with huge pages. It is a hint, and its result is ignored.
    madvise(p, bytes, MADV_HUGEPAGE);
    // Writing gives the block pages of its own. Untouched anonymous memory would be read from one
    // shared zero page and look faster than it is.
    std::memset(p, 1, bytes);
    return p;
}

// The fastest of several timed runs of fn, each moving at least 64 MiB, in bytes per second.
template <typename Fn>
double Best(std::uint64_t bytes, Fn fn) {
    // 16 KiB repeats 4096 times and 256 KiB 256 times, while blocks of 64 MiB and more run once.
    // The block size must not be zero.
    const std::uint64_t reps = std::max<std::uint64_t>(1, (64ull << 20) / bytes);
    // An untimed run first, so caches and address translations are warm when timing starts.
    fn();
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        for (std::uint64_t r = 0; r < reps; ++r) fn();
        best = std::min(best, Seconds(start));
    }
    // Counts the block once per call, so a copy is rated by the bytes copied, not by reads plus
    // writes.
    return static_cast<double>(bytes * reps) / best;
}

// The sum may wrap, which is harmless. The caller has to use it, or the compiler may drop the
// loop.
std::uint64_t PlainSum(const std::uint64_t* p, std::uint64_t words) {
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < words; ++i) sum += p[i];
    return sum;
}

// Returns 0 when there is no figure. That covers a missing mbw too: the shell still starts, its
// complaint is discarded and no line matches.
double MbwCopyMiBps() {
    FILE* pipe = popen("mbw -n 5 256 2>/dev/null", "r");
    if (pipe == nullptr) return 0;
    char line[512];
    double figure = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        // rfind with position 0 tests whether the line starts with AVG. Lines for single runs and
        // for other copy methods are passed over.
        if (text.rfind("AVG", 0) != 0 || text.find("MCBLOCK") == std::string::npos) continue;
        const auto at = text.find("Copy:");
        // Skips the five characters of "Copy:". atof then passes leading blanks and stops at the
        // unit behind the number.
        if (at != std::string::npos) figure = std::atof(text.c_str() + at + 5);
    }
    pclose(pipe);
    return figure;
}

}  // namespace

int main() {
    const auto& report = platform::MachineProcessorReport();
    const auto width = sysinfo::WidestVectorWidth();
    std::printf("vector width: %s\n", sysinfo::VectorWidthName(width));
    const std::uint64_t largestCache = report.caches.LargestBytes();
    // Four times the largest cache, held between 64 and 256 MiB, so the block doesn't fit in the
    // caches of most machines. A 32 MiB cache gives 128 MiB, an 8 MiB one 64 MiB.
    const std::uint64_t memoryBlock = std::min<std::uint64_t>(
        std::max<std::uint64_t>(4 * largestCache, 64ull << 20), 256ull << 20);
    struct Level {
        const char* name;
        std::uint64_t bytes;
    } levels[] = {{"L1 (16 KiB)", 16 << 10}, {"L2 (256 KiB)", 256 << 10}, {"memory", memoryBlock}};

    // The curves take a cancel flag; main never sets it.
    std::atomic<bool> cancel{false};
    // The curves' own plan, so the bench times the stores they choose at each size.
    const sysinfo::BandwidthOptions options =
        sysinfo::MachineBandwidthPlan(report.caches, 1).options;
    std::printf("stores bypassing the caches tried from %llu KiB\n",
                static_cast<unsigned long long>(options.tryStreamingFromBytes >> 10));
    std::printf("\n%-14s %10s %10s %6s %10s %10s %6s %10s %10s %6s\n", "block", "read GB/s",
                "C sum", "ratio", "write", "memset", "ratio", "copy", "memcpy", "ratio");
    for (const auto& level : levels) {
        std::uint64_t* from = Committed(level.bytes);
        std::uint64_t* to = Committed(level.bytes);
        // Collects the sums so that the reads have a use, and supplies the byte for memset, which
        // the compiler then can't know in advance.
        std::uint64_t sink = 0;
        // Ours and the plain loops in turn, twice, the best of each kept: the machine is shared and
        // its speed drifts, which one pass after the other would count as a difference.
        sysinfo::BandwidthPoint p;
        double sum = 0, set = 0, copy = 0;
        for (int round = 0; round < 2; ++round) {
            const auto curve = sysinfo::MeasureBandwidthCurve({level.bytes}, options, cancel);
            // Without a point there is nothing to compare, so the remaining round is dropped for
            // this block.
            if (curve.empty()) break;
            const auto& q = curve.front();
            if (q.readBytesPerSecond > p.readBytesPerSecond)
                p.readBytesPerSecond = q.readBytesPerSecond;
            // Read, write and copy keep their best separately, perhaps from different rounds. The
            // streaming flag moves with its figure, so the printed store kind is that of the
            // winning run.
            if (q.writeBytesPerSecond > p.writeBytesPerSecond) {
                p.writeBytesPerSecond = q.writeBytesPerSecond;
                p.streamingWrite = q.streamingWrite;
            }
            if (q.copyBytesPerSecond > p.copyBytesPerSecond) {
                p.copyBytesPerSecond = q.copyBytesPerSecond;
                p.streamingCopy = q.streamingCopy;
            }
            // The empty asm claims to use the sum, which keeps the optimiser from removing the
            // loop.
            sum = std::max(sum, Best(level.bytes, [&] {
                               sink += PlainSum(from, level.bytes / 8);
                               asm volatile("" : : "r"(sink));
                           }));
            // Nothing reads the target block afterwards. The asm's memory clobber makes the
            // compiler assume something does, so the stores stay, here and in the memcpy below.
            set = std::max(set, Best(level.bytes, [&] {
                               std::memset(to, static_cast<int>(sink & 0x7F), level.bytes);
                               asm volatile("" : : "r"(to) : "memory");
                           }));
            copy = std::max(copy, Best(level.bytes, [&] {
                                std::memcpy(to, from, level.bytes);
                                asm volatile("" : : "r"(to) : "memory");
                            }));
        }
        if (p.readBytesPerSecond == 0) continue;
        std::printf(
            "%-14s %10.1f %10.1f %6.2f %10.1f %10.1f %6.2f %10.1f %10.1f %6.2f  stores: write %s, "
            "copy %s\n",
            level.name, p.readBytesPerSecond / 1e9, sum / 1e9, p.readBytesPerSecond / sum,
            p.writeBytesPerSecond / 1e9, set / 1e9, p.writeBytesPerSecond / set,
            p.copyBytesPerSecond / 1e9, copy / 1e9, p.copyBytesPerSecond / copy,
            p.streamingWrite ? "streaming" : "plain", p.streamingCopy ? "streaming" : "plain");
        // mbw is run on 256 MiB arrays, so its figure compares only with a block of that size. The
        // block gets there when the largest cache is 64 MiB or more.
        if (level.bytes == memoryBlock && level.bytes >= (256ull << 20)) {
            const double mbw = MbwCopyMiBps();
            if (mbw > 0)
                std::printf(
                    "  mbw -n 5 256, MCBLOCK copy: %.0f MiB/s; ours %.0f MiB/s: ratio %.2f\n", mbw,
                    p.copyBytesPerSecond / 1048576.0, p.copyBytesPerSecond / 1048576.0 / mbw);
            else
                std::printf(
                    "  mbw not installed (apt-get install mbw) or printed no MCBLOCK figure\n");
        }
        std::free(from);
        std::free(to);
    }

    // One list of sizes serves both timed curves and the five step runs, so their results belong
    // to the same blocks.
    const auto sizes = sysinfo::LatencyBlockSizes(largestCache);
    auto start = Clock::now();
    (void)sysinfo::MeasureLatencyCurve(sizes, cancel);
    const double latencySeconds = Seconds(start);
    // The clock restarts, so the second figure leaves out the latency curve.
    start = Clock::now();
    (void)sysinfo::MeasureBandwidthCurve(sizes, options, cancel);
    const double bandwidthSeconds = Seconds(start);
    std::printf("\nlatency curve %.1f s + bandwidth curve (one thread) %.1f s = %.1f s\n",
                latencySeconds, bandwidthSeconds, latencySeconds + bandwidthSeconds);

    std::printf("\nreported caches:");
    // Sizes are shifted from bytes to KiB, and an instruction cache gets an "i" behind its level.
    for (const auto& cache : report.caches.caches)
        std::printf(" L%u%s %llu KiB;", cache.level,
                    cache.kind == platform::CacheKind::Instruction ? "i" : "",
                    static_cast<unsigned long long>(cache.sizeBytes >> 10));
    std::printf("\nlatency steps over five runs (KiB):\n");
    for (int run = 0; run < 5; ++run) {
        // Measures a fresh curve each time, so steps that move between runs show up as noise. A
        // run without steps prints just its number.
        const auto steps = sysinfo::DetectLatencySteps(sysinfo::MeasureLatencyCurve(sizes, cancel));
        std::printf("  run %d:", run + 1);
        for (const auto& step : steps)
            std::printf(" %llu (%.1f -> %.1f ns)",
                        static_cast<unsigned long long>(step.bytes >> 10), step.fromNs, step.toNs);
        std::printf("\n");
    }
}
