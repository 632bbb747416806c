/*
 * Runs the search once, with a visitor that ignores every candidate.
 */
#include "bench/brute_force.h"
#include "bench/workloads.h"

void BruteForceKernel() {
    BruteForceSearch([](const ShortString<5>&) {});
}
