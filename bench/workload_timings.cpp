// Times the sixteen single-thread workloads: each runs a few times in a row and the program prints
// the elapsed milliseconds (median, min, max) and the result figure, numerator div median.
//
// Usage: workload_timings [runs] [workload ...]   (default: 3 runs of every workload)
// Workloads are named as in their records (Fibonacci, ..., DigitE), in run order; the timing and
// the numerators are the benchmark run's own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/workload_records.h"

namespace {

bool Selected(std::string_view name, int argc, char** argv) {
    if (argc <= 2) {
        return true;
    }
    return std::any_of(argv + 2, argv + argc, [&](const char* wanted) { return name == wanted; });
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("%-24s %8s %8s %8s %8s\n", "workload", "median", "min", "max", "result");
    for (const WorkloadRecord& w : WorkloadRecords) {
        if (!Selected(w.name, argc, argv)) {
            continue;
        }
        std::vector<std::int32_t> ms;
        for (int r = 0; r < runs; ++r) {
            ms.push_back(TimeSingleThread(w));
        }
        std::sort(ms.begin(), ms.end());
        const std::int32_t median = ms[ms.size() / 2];
        std::printf("%-24.*s %8d %8d %8d ", static_cast<int>(w.name.size()), w.name.data(), median,
                    ms.front(), ms.back());
        if (median > 0) {
            std::printf("%8d\n", w.numerator / median);
        } else {
            std::printf("%8s\n", "-");
        }
        std::fflush(stdout);
    }
    return 0;
}
