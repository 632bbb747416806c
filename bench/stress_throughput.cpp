// Verified bytes per CPU-second, side by side in one run: the program's --stress, stressapptest's
// copy threads (each copied byte is read, checked and written once, as a written and read-back
// byte is), and two plain vector loops over a buffer of the same size: all written, then all
// read back; and each segment read back while the next is written (the limit for this pattern). CPU
// time is user and system time, so figures stay comparable when other work shares the machine,
// though memory bandwidth does not. All three pay for first touching their buffer (system time; a
// few CPU-seconds per GiB in some virtual machines), as a run of a burn-in does.
//   stress_throughput [THREADS [SECONDS [MEBIBYTES]]]   (all allowed processors, 30, 1024)
// stressapptest is a Debian package: apt-get install stressapptest (its column is skipped without
// it). The program is looked for beside this one (KESTROVIA overrides).
#include <immintrin.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "diag/stress_sweeps.h"
#include "platform/affinity.h"

namespace {

struct Figure {
    double bytes = 0;
    double cpuSeconds = 0;
    double systemSeconds = 0;  // of cpuSeconds
    double PerCpuSecond() const { return cpuSeconds > 0 ? bytes / cpuSeconds : 0; }
};

double Seconds(timeval t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

struct Captured {
    std::string output;
    double cpuSeconds, systemSeconds;
};

// Runs the command, returns its standard output and the CPU time it used.
std::optional<Captured> RunCapturing(const std::vector<std::string>& command) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char block[4096];
    for (ssize_t n; (n = read(pipeEnds[0], block, sizeof block)) > 0;)
        output.append(block, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
    return Captured{output, Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
                    Seconds(usage.ru_stime)};
}

std::optional<double> NumberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

std::optional<Figure> StressFigure(const std::string& program, unsigned threads, int seconds,
                                   unsigned mebibytes) {
    const auto run = RunCapturing({program, "--stress", std::to_string(seconds) + "s", "--threads",
                                   std::to_string(threads), "--memory",
                                   std::to_string(mebibytes) + "M", "--json"});
    if (!run) return std::nullopt;
    const auto bytes = NumberAfter(run->output, "\"bytesVerified\":");
    if (!bytes) return std::nullopt;
    return Figure{*bytes, run->cpuSeconds, run->systemSeconds};
}

// stressapptest prints "Stats: Memory Copy: 56718.00M at 1890.57MB/s", its M being MiB. That
// figure counts each copied byte twice, once read and once written (its copy threads report twice
// the pages they copied), so the bytes it checked are half of it. Seen from outside too: taken
// whole, its copy with a checksum moved more per CPU-second than a plain memcpy on the same
// machine.
std::optional<Figure> StressapptestFigure(unsigned threads, int seconds, unsigned mebibytes) {
    const auto run = RunCapturing({"stressapptest", "-M", std::to_string(mebibytes), "-m",
                                   std::to_string(threads), "-s", std::to_string(seconds)});
    if (!run) return std::nullopt;
    const auto moved = NumberAfter(run->output, "Stats: Memory Copy:");
    if (!moved) return std::nullopt;
    return Figure{*moved / 2 * double(1 << 20), run->cpuSeconds, run->systemSeconds};
}

// The plain loops at each width: stream a constant over the elements; load them back and OR
// together what differs; or both at once over two ranges. Nothing else: no pattern steps, no
// error detail, no compute slices.
#define PLAIN_LOOPS(Width, Target, Vector, Set1, Stream, Load, Xor, Or, NonZero)              \
    __attribute__((target(Target))) void Write##Width(std::uint64_t* e, std::size_t count,    \
                                                      std::uint64_t value) {                  \
        constexpr std::size_t lanes = sizeof(Vector) / 8;                                     \
        const Vector v = Set1(static_cast<long long>(value));                                 \
        for (std::size_t i = 0; i < count; i += 4 * lanes)                                    \
            for (std::size_t k = 0; k < 4; ++k)                                               \
                Stream(reinterpret_cast<Vector*>(e + i + k * lanes), v);                      \
        _mm_sfence();                                                                         \
    }                                                                                         \
    __attribute__((target(Target))) std::uint64_t Check##Width(                               \
        std::uint64_t* out, const std::uint64_t* e, std::size_t count, std::uint64_t value) { \
        constexpr std::size_t lanes = sizeof(Vector) / 8;                                     \
        const Vector v = Set1(static_cast<long long>(value));                                 \
        std::uint64_t bad = 0;                                                                \
        for (std::size_t i = 0; i < count; i += 4 * lanes) {                                  \
            if (out != nullptr)                                                               \
                for (std::size_t k = 0; k < 4; ++k)                                           \
                    Stream(reinterpret_cast<Vector*>(out + i + k * lanes), v);                \
            Vector d = Xor(Load(reinterpret_cast<const Vector*>(e + i)), v);                  \
            for (std::size_t k = 1; k < 4; ++k)                                               \
                d = Or(d, Xor(Load(reinterpret_cast<const Vector*>(e + i + k * lanes)), v));  \
            bad += NonZero(d);                                                                \
        }                                                                                     \
        _mm_sfence();                                                                         \
        return bad;                                                                           \
    }

__attribute__((target("avx512f"))) bool NonZero512(__m512i d) {
    return _mm512_test_epi64_mask(d, d) != 0;
}
__attribute__((target("avx2"))) bool NonZero256(__m256i d) {
    return !_mm256_testz_si256(d, d);
}
bool NonZero128(__m128i d) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) != 0xFFFF;
}
__attribute__((target("avx512f"))) __m512i Load512(const __m512i* p) {
    return _mm512_load_si512(p);
}

PLAIN_LOOPS(512, "avx512f", __m512i, _mm512_set1_epi64, _mm512_stream_si512, Load512,
            _mm512_xor_si512, _mm512_or_si512, NonZero512)
PLAIN_LOOPS(256, "avx2", __m256i, _mm256_set1_epi64x, _mm256_stream_si256, _mm256_load_si256,
            _mm256_xor_si256, _mm256_or_si256, NonZero256)
PLAIN_LOOPS(128, "sse2", __m128i, _mm_set1_epi64x, _mm_stream_si128, _mm_load_si128, _mm_xor_si128,
            _mm_or_si128, NonZero128)

struct PlainLoops {
    void (*write)(std::uint64_t*, std::size_t, std::uint64_t);
    // Checks the second range; streams the value over the first one meanwhile unless it is null.
    std::uint64_t (*check)(std::uint64_t*, const std::uint64_t*, std::size_t, std::uint64_t);
};

// As the stress run's passes go: each segment is checked while the next one is written.
constexpr std::size_t kSegmentElements = (64u << 20) / 8;

// One pass over a thread's share, whole or by segments; returns the blocks that differed.
std::uint64_t PlainPass(const PlainLoops& loops, bool segmented, std::uint64_t* e,
                        std::size_t count, std::uint64_t value) {
    if (!segmented) {
        loops.write(e, count, value);
        return loops.check(nullptr, e, count, value);
    }
    std::uint64_t bad = 0;
    const std::size_t first = std::min(count, kSegmentElements);
    loops.write(e, first, value);
    std::size_t at = 0;  // the segment written last
    for (std::size_t next = first; next < count; at = next, next += kSegmentElements) {
        const std::size_t n = std::min(kSegmentElements, count - next);
        bad += loops.check(e + next, e + at, n, value);
        if (n < kSegmentElements)
            bad += loops.check(nullptr, e + at + n, kSegmentElements - n, value);
    }
    return bad + loops.check(nullptr, e + at, std::min(kSegmentElements, count - at), value);
}

rusage Usage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

Figure PlainFigure(unsigned threads, int seconds, unsigned mebibytes, bool segmented) {
    const std::size_t bytes = std::size_t(mebibytes) << 20;
    auto* buffer = static_cast<std::uint64_t*>(
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (buffer == MAP_FAILED) return {};
    madvise(buffer, bytes, MADV_HUGEPAGE);
    const StressPath widest = WidestStressPath();
    const PlainLoops loops = widest == StressPath::Avx512 ? PlainLoops{Write512, Check512}
                             : widest == StressPath::Avx2 ? PlainLoops{Write256, Check256}
                                                          : PlainLoops{Write128, Check128};
    const std::size_t share = bytes / threads / 256 * 256 / 8;
    const std::vector<unsigned> processors = platform::AllowedProcessors();
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> verified{0}, bad{0};
    const rusage before = Usage();
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            platform::PinCurrentThread(processors[t % processors.size()]);
            for (std::uint64_t value = 1; !stop.load(std::memory_order_relaxed); ++value) {
                bad += PlainPass(loops, segmented, buffer + t * share, share, value);
                verified += share * 8;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& thread : running) thread.join();
    munmap(buffer, bytes);
    const rusage after = Usage();
    const double system = Seconds(after.ru_stime) - Seconds(before.ru_stime);
    const Figure figure{double(verified.load()),
                        Seconds(after.ru_utime) - Seconds(before.ru_utime) + system, system};
    if (bad.load() != 0)
        std::fprintf(stderr, "plain loop: %llu mismatching blocks\n",
                     (unsigned long long)bad.load());
    return figure;
}

std::string ProgramBesideThis() {
    if (const char* set = std::getenv("KESTROVIA")) return set;
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? std::size_t(n) : 0);
    return path.substr(0, path.rfind('/') + 1) + "kestrovia";
}

void Print(const char* name, const std::optional<Figure>& figure,
           const std::optional<Figure>& stress) {
    if (!figure) {
        std::printf("  %-24s not run\n", name);
        return;
    }
    std::printf("  %-24s %9.0f MiB verified, %6.2f CPU-s (%5.2f system), %6.0f MiB per CPU-second",
                name, figure->bytes / double(1 << 20), figure->cpuSeconds, figure->systemSeconds,
                figure->PerCpuSecond() / double(1 << 20));
    if (stress && figure->PerCpuSecond() > 0) {
        std::printf("   --stress is %.2fx", stress->PerCpuSecond() / figure->PerCpuSecond());
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned allowed = unsigned(platform::AllowedProcessors().size());
    const unsigned threads = argc > 1 ? unsigned(std::strtoul(argv[1], nullptr, 10)) : allowed;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    const unsigned mebibytes = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 1024;
    if (threads == 0 || seconds <= 0 || mebibytes == 0) {
        std::fprintf(stderr, "usage: stress_throughput [THREADS [SECONDS [MEBIBYTES]]]\n");
        return 2;
    }
    std::printf("%u thread(s), %d s each, %u MiB, sweeps %s\n", threads, seconds, mebibytes,
                StressPathName(WidestStressPath()));
    const std::optional<Figure> stress =
        StressFigure(ProgramBesideThis(), threads, seconds, mebibytes);
    const std::optional<Figure> other = StressapptestFigure(threads, seconds, mebibytes);
    const std::optional<Figure> plain = PlainFigure(threads, seconds, mebibytes, false);
    const std::optional<Figure> overlapped = PlainFigure(threads, seconds, mebibytes, true);
    Print("kestrovia --stress", stress, std::nullopt);
    Print("stressapptest copy", other, stress);
    Print("plain, write then read", plain, stress);
    Print("plain, read while write", overlapped, stress);
    return stress ? 0 : 1;
}
