#include "app/results/this_machine.h"

#include <sys/utsname.h>

#include "platform/memory_status.h"
#include "platform/processor_description.h"
#include "platform/processors.h"

history::Machine ThisMachine() {
    history::Machine machine;
    if (const auto key = platform::OpenProcessorDescription())
        machine.processorName = key->ReadString("ProcessorNameString");
    machine.logicalProcessors = int(platform::SystemProcessorCount());
    machine.physicalMemory = platform::GlobalMemoryStatus().totalPhys;
    utsname names{};
    if (uname(&names) == 0) machine.kernelRelease = names.release;
    return machine;
}
