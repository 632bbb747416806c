#pragma once
// Everything the processor and the kernel report about themselves, gathered once.
#include <string>
#include <vector>

#include "platform/cache_topology.h"
#include "platform/isa_extensions.h"
#include "platform/processor_counts.h"

namespace platform {

struct ProcessorReport {
    std::string vendor;
    ProcessorCounts counts;
    std::vector<unsigned> affinity;
    CacheTopology caches;
    IsaExtensions extensions;
};

// From a cpu tree text and CPUID answers: what the program reads on a machine, or a capture.
ProcessorReport BuildProcessorReport(const std::string& cpuTreeText, const CpuidFunction& cpuid,
                                     std::uint64_t xcr0, std::vector<unsigned> affinity,
                                     unsigned onlineProcessors);

// This machine's, read on first use and kept: none of it changes while the program runs.
const ProcessorReport& MachineProcessorReport();

}  // namespace platform
