// Bytes verified per second per thread: the stress run's loop (pattern passes with the compute
// checks between them) beside a plain write-then-read loop over the same buffer, in the same run,
// first with one thread and then with one thread per allowed processor. The stress loop should
// reach at least half of the plain loop's figure.
//   stress_throughput [MEBIBYTES_PER_THREAD [SECONDS]]   (256 and 3)
// Figures taken while other work loads the machine are not comparable.
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "diag/stress_errors.h"
#include "diag/stress_worker.h"
#include "platform/affinity.h"

namespace {

using Clock = std::chrono::steady_clock;

// The plain loop: store, then load and compare, element by element, nothing else. The pattern
// changes each pass so that no pass can be skipped, and the store loop may not become memset.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) void PlainLoop(
    std::uint64_t* elements, std::size_t count, const std::atomic<bool>& stop,
    std::atomic<std::uint64_t>& verified, std::atomic<std::uint64_t>& mismatches) {
    constexpr std::size_t kChunk = (1u << 20) / sizeof(std::uint64_t);
    for (std::uint64_t pattern = 1; !stop.load(std::memory_order_relaxed); ++pattern) {
        for (std::size_t i = 0; i < count; ++i) elements[i] = pattern;
        asm volatile("" ::: "memory");
        for (std::size_t at = 0; at < count && !stop.load(std::memory_order_relaxed); at += kChunk) {
            std::uint64_t bad = 0;
            const std::size_t end = std::min(count, at + kChunk);
            for (std::size_t i = at; i < end; ++i) bad += elements[i] != pattern;
            mismatches.fetch_add(bad, std::memory_order_relaxed);
            verified.fetch_add((end - at) * sizeof(std::uint64_t), std::memory_order_relaxed);
        }
        asm volatile("" ::: "memory");
    }
}

struct Buffer {
    std::uint64_t* start;
    std::size_t elementsPerThread;
};

// Runs `body(thread)` on `threads` pinned threads for `seconds`; returns bytes verified per second
// per thread.
template <class Body>
double PerThreadRate(unsigned threads, double seconds, std::atomic<bool>& stop,
                     const std::atomic<std::uint64_t>& verified, Body body) {
    const std::vector<unsigned> processors = platform::AllowedProcessors();
    stop = false;
    const std::uint64_t before = verified.load();
    const auto start = Clock::now();
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            platform::PinCurrentThread(processors[t % processors.size()]);
            body(t);
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread& thread : running) thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return double(verified.load() - before) / elapsed / threads;
}

void Compare(const Buffer& buffer, unsigned threads, double seconds) {
    std::atomic<bool> stop{false};
    StressErrorLog errors;
    const std::optional<StressFault> noFault;
    StressShared shared{stop, errors, noFault, buffer.start, StressPlan{}.segmentBytes};
    const double stress = PerThreadRate(threads, seconds, stop, shared.bytesVerified, [&](unsigned t) {
        RunStressThread({t, buffer.start + t * buffer.elementsPerThread, buffer.elementsPerThread},
                        shared);
    });
    std::atomic<std::uint64_t> plainVerified{0};
    std::atomic<std::uint64_t> plainMismatches{0};
    const double plain = PerThreadRate(threads, seconds, stop, plainVerified, [&](unsigned t) {
        PlainLoop(buffer.start + t * buffer.elementsPerThread, buffer.elementsPerThread, stop,
                  plainVerified, plainMismatches);
    });
    constexpr double kMiB = 1 << 20;
    std::printf("%2u thread(s): stress loop %8.0f MiB/s per thread, plain loop %8.0f MiB/s per "
                "thread, ratio %.2f (errors: %llu, %llu)\n",
                threads, stress / kMiB, plain / kMiB, stress / plain,
                static_cast<unsigned long long>(errors.Count()),
                static_cast<unsigned long long>(plainMismatches.load()));
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
    const double seconds = argc > 2 ? std::strtod(argv[2], nullptr) : 3.0;
    const unsigned allowed = unsigned(platform::AllowedProcessors().size());
    const std::size_t elementsPerThread = mebibytes * (1u << 20) / sizeof(std::uint64_t);
    const std::size_t bytes = elementsPerThread * sizeof(std::uint64_t) * allowed;
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED || elementsPerThread == 0) {
        std::fprintf(stderr, "stress_throughput: cannot map %zu bytes\n", bytes);
        return 1;
    }
    std::memset(start, 0, bytes);  // page faults are not what either loop measures
    const Buffer buffer{static_cast<std::uint64_t*>(start), elementsPerThread};
    std::printf("%zu MiB per thread, %.1f s per loop\n", mebibytes, seconds);
    Compare(buffer, 1, seconds);
    if (allowed > 1) Compare(buffer, allowed, seconds);
    munmap(start, bytes);
    return 0;
}
