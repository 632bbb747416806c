/*
 * Combines the kernel's cpu tree, CPUID answers and the affinity mask into one report.
 * BuildProcessorReport works purely from its arguments, while MachineProcessorReport feeds it this
 * machine's values.
 */
#include "platform/processor_report.h"

#include "platform/cpu_tree.h"
#include "platform/processors.h"

namespace platform {

ProcessorReport BuildProcessorReport(const std::string& cpuTreeText, const CpuidFunction& cpuid,
                                     std::uint64_t xcr0, std::vector<unsigned> affinity,
                                     unsigned onlineProcessors) {
    ProcessorReport report;
    report.vendor = VendorOf(cpuid);
    report.counts = ParseProcessorCounts(cpuTreeText);
    // A kernel without topology files still knows how many processors are online.
    if (report.counts.logical == 0) report.counts.logical = onlineProcessors;
    report.affinity = std::move(affinity);
    // Takes the counts after the online fallback above, so the order of these steps matters.
    report.caches = ReportedCaches(cpuTreeText, cpuid, report.counts);
    report.extensions = ReportedExtensions(cpuid, xcr0);
    return report;
}

const ProcessorReport& MachineProcessorReport() {
    // Initialised once even if threads race here; the affinity kept is that of the thread making
    // the first call.
    static const ProcessorReport report = BuildProcessorReport(
        ReadCpuTree(), MachineCpuid(), MachineXcr0(), AffinityProcessors(), SystemProcessorCount());
    return report;
}

}  // namespace platform
