// Times the sixteen single-thread workloads: each runs a few times in a row and the program prints
// the elapsed milliseconds (median, min, max) and the result figure, numerator div median.
//
// Usage: workload_timings [runs] [workload name ...]   (default: 3 runs of every workload)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/workloads.h"

namespace {

struct Workload {
    std::string_view name;
    std::int32_t (*run)();
    std::int32_t numerator;
};

constexpr Workload Workloads[] = {
    {"TestFibonacci", TestFibonacci, 17'000'000},
    {"TestFactorialFormula", TestFactorialFormula, 17'000'000},
    {"TestFermaFormula", TestFermaFormula, 17'000'000},
    {"TestBruteForce", TestBruteForce, 21'000'000},
    {"TestMatrixAddition", TestMatrixAddition, 15'000'000},
    {"TestMatrixMultiply", TestMatrixMultiply, 15'000'000},
    {"TestQsort", TestQsort, 17'000'000},
    {"TestEightQueens", TestEightQueens, 15'000'000},
    {"TestHyperbolicCosecant", TestHyperbolicCosecant, 19'000'000},
    {"TestHyperbolicTangent", TestHyperbolicTangent, 16'000'000},
    {"TestDigitPi", TestDigitPi, 15'000'000},
    {"TestMandelbrot", TestMandelbrot, 15'000'000},
    {"TestPlanetRotation", TestPlanetRotation, 15'000'000},
    {"TestFactorialFpu", TestFactorialFpu, 16'000'000},
    {"TestPrime", TestPrime, 20'000'000},
    {"TestDigitE", TestDigitE, 18'000'000},
};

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
    for (const Workload& w : Workloads) {
        if (!Selected(w.name, argc, argv)) {
            continue;
        }
        std::vector<std::int32_t> ms;
        for (int r = 0; r < runs; ++r) {
            ms.push_back(w.run());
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
