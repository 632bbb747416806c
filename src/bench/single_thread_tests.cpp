#include "bench/single_thread_tests.h"

#include <utility>

namespace {
template <std::size_t... I>
std::array<SingleThreadTest, WorkloadCount> FromRecords(std::index_sequence<I...>) {
    return {{SingleThreadTest{[] { return TimeSingleThread(WorkloadRecords[I]); },
                              WorkloadRecords[I].numerator}...}};
}
}  // namespace

std::array<SingleThreadTest, WorkloadCount> SingleThreadTests =
    FromRecords(std::make_index_sequence<WorkloadCount>());
