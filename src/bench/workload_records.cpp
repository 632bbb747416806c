/*
 * Looks up the record behind a multi-thread slot and times a record's single-thread run, with its
 * sweep placed before or after the kernel inside the timed interval.
 */
#include "bench/workload_records.h"

#include <stdexcept>
#include <string>

#include "bench/memory_read_pass.h"
#include "bench/workload_timing.h"

const WorkloadRecord& ThreadedRecord(int slot, WorkloadList records) {
    for (const WorkloadRecord& record : records) {
        if (record.twin && record.twin->slot == slot) return record;
    }
    throw std::out_of_range("no multi-thread test in slot " + std::to_string(slot));
}

void (*SweepSeries(Sweep sweep))() {
    switch (sweep) {
        case Sweep::Head:
            return CacheSweepHead;
        case Sweep::Tail:
            return CacheSweepTail;
        case Sweep::None:
            break;
    }
    return nullptr;
}

std::int32_t TimeSingleThread(const WorkloadRecord& workload) {
    // Stays outside TimeWorkload, so filling the buffer doesn't count as elapsed time.
    if (workload.prepare) workload.prepare();
    // Null for Sweep::None, which neither branch below calls.
    void (*const series)() = SweepSeries(workload.sweep);
    return TimeWorkload([&workload, series] {
        if (workload.sweep == Sweep::Head) series();
        workload.kernel();
        if (workload.sweep == Sweep::Tail) series();
    });
}
