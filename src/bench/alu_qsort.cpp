#include "bench/alu_kernels.h"
#include "bench/work_buffer.h"
#include "bench/workloads.h"

void QsortFill(std::int64_t* elements, std::int32_t last) {
    for (std::int32_t p = 1; p <= last; ++p) {
        elements[p] = p;
    }
}

std::int32_t QsortPass(std::int64_t* elements, std::int32_t last) {
    // Volatile accesses: each comparison reads both neighbours from memory and each exchange
    // writes both back, as the workload does; no value is carried over in a register.
    volatile std::int64_t* const cells = elements;
    std::int32_t exchanges = 0;
    for (std::int32_t p = 1; p < last; ++p) {
        const std::int64_t left = cells[p];
        const std::int64_t right = cells[p + 1];
        if (left < right) {
            cells[p] = right;
            cells[p + 1] = left;
            ++exchanges;
        }
    }
    return exchanges;
}

void QsortKernel(std::int64_t* elements, std::int32_t last) {
    while (QsortPass(elements, last) != 0) {
    }
}

// Before the start time: every run sorts the same data.
void QsortPrepare() {
    QsortFill(WorkBuffer);
}

void QsortWorkBufferKernel() {
    QsortKernel(WorkBuffer);
}
