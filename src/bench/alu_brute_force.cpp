#include "bench/brute_force.h"
#include "bench/memory_read_pass.h"
#include "bench/workload_timing.h"
#include "bench/workloads.h"

std::int32_t TestBruteForce() {
    return TimeWorkload([] {
        CacheSweepHead();
        BruteForceSearch([](const ShortString<5>&) {});
    });
}
