/*
 * Supplies the online processor count through a replaceable function pointer. The pointer is
 * atomic, so a source may be swapped while other threads ask for the count.
 */
#include "platform/processors.h"

#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

unsigned OnlineProcessors() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which becomes 1 here.
    return online >= 1 ? static_cast<unsigned>(online) : 1u;
}

std::atomic<ProcessorCountSource> currentSource{&OnlineProcessors};

}  // namespace

unsigned SystemProcessorCount() {
    return currentSource.load(std::memory_order_acquire)();
}

void SetProcessorCountSource(ProcessorCountSource source) {
    currentSource.store(source != nullptr ? source : &OnlineProcessors, std::memory_order_release);
}

}  // namespace platform

std::uint8_t GetProcessorCount() {
    // 300 processors give 44, and 256 give 0.
    return static_cast<std::uint8_t>(platform::SystemProcessorCount() & 0xFFu);
}
