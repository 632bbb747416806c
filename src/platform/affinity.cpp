/*
 * Asks Linux for the calling thread's affinity mask and sets it, using dynamically sized processor
 * sets so that numbers beyond the fixed cpu_set_t also work.
 */
#include "platform/affinity.h"

#include <sched.h>

#include <cerrno>

namespace platform {

std::vector<unsigned> AllowedProcessors() {
    std::vector<unsigned> allowed;
    // The kernel's mask can be larger than cpu_set_t; grow until it fits.
    for (int size = CPU_SETSIZE; size <= (1 << 20); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (set == nullptr) break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        if (sched_getaffinity(0, bytes, set) == 0) {
            for (int cpu = 0; cpu < size; ++cpu)
                if (CPU_ISSET_S(cpu, bytes, set)) allowed.push_back(static_cast<unsigned>(cpu));
            CPU_FREE(set);
            break;
        }
        // Read errno before CPU_FREE, which might change it. EINVAL is the kernel's answer to a
        // mask that is too small; another error would not go away with a larger one.
        const bool tooSmall = errno == EINVAL;
        CPU_FREE(set);
        if (!tooSmall) break;
    }
    // Keeps the promise of a non-empty list when the mask could not be read.
    if (allowed.empty()) allowed.push_back(0);
    return allowed;
}

bool PinCurrentThread(unsigned processor) {
    // Processor n needs n + 1 bits: for 5, a set of 6, which CPU_ALLOC_SIZE rounds up to whole
    // words.
    const int size = static_cast<int>(processor) + 1;
    cpu_set_t* set = CPU_ALLOC(size);
    if (set == nullptr) return false;
    const std::size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    CPU_SET_S(processor, bytes, set);
    const bool pinned = sched_setaffinity(0, bytes, set) == 0;
    CPU_FREE(set);
    return pinned;
}

}  // namespace platform
