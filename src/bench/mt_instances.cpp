#include "bench/mt_instances.h"

#include <atomic>

namespace {

std::atomic<unsigned> requested{0};
std::atomic<unsigned> latest{0};

}  // namespace

unsigned WindowMtInstances(std::uint8_t processorCount) {
    return processorCount == 4 ? 4 : 2;
}

void RequestMtInstances(unsigned instances) {
    requested.store(instances);
}

unsigned MtInstancesForRun(std::uint8_t processorCount) {
    const unsigned asked = requested.load();
    const unsigned count = asked != 0 ? asked : WindowMtInstances(processorCount);
    latest.store(count);
    return count;
}

unsigned LatestRunMtInstances() {
    return latest.load();
}
