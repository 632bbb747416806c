#pragma once
// The logical processors the calling thread may run on, and pinning a thread to one of them.
#include <vector>

namespace platform {

// The processor numbers of the calling thread's affinity mask (sched_getaffinity), ascending;
// never empty. This is what a process restricted by taskset or a container may use, which can be
// fewer than the machine has online.
std::vector<unsigned> AllowedProcessors();

// Restricts the calling thread to one processor; false when the system refuses.
bool PinCurrentThread(unsigned processor);

}  // namespace platform
