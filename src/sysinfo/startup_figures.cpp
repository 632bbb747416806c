/*
 * Runs the start-up measurements, then the processor counts and the instruction probes, and packs
 * the results into one StartupFigures value. The helpers that read the counts afterwards work from
 * that value alone, so they ask the system nothing.
 */
#include "sysinfo/startup_figures.h"

#include "platform/instruction_probe.h"
#include "platform/processors.h"
#include "sysinfo/startup_measurements.h"

std::vector<std::string> ProbeFeatures() {
    struct Extension {
        platform::InstructionSet set;
        const char* name;
    };
    // The order here is the order of the names in the result.
    static constexpr Extension Extensions[] = {
        {platform::InstructionSet::MMX, "MMX"},   {platform::InstructionSet::ThreeDNow, "3DNow"},
        {platform::InstructionSet::SSE, "SSE"},   {platform::InstructionSet::SSE2, "SSE2"},
        {platform::InstructionSet::SSE3, "SSE3"},
    };
    std::vector<std::string> names;
    for (const Extension& extension : Extensions) {
        if (platform::ProbeInstructionSet(extension.set)) names.emplace_back(extension.name);
    }
    return names;
}

unsigned ShownCoreCount(const StartupFigures& figures) {
    unsigned shown = 0;
    // Each slot is tested against its own count, and a later match overwrites an earlier one:
    // counts of 2, 2, 2 give 2, while 8, 8, 8 match nowhere and give 0.
    if (figures.processorCounts[0] == 1) shown = 1;
    if (figures.processorCounts[1] == 2) shown = 2;
    if (figures.processorCounts[2] == 4) shown = 4;
    return shown;
}

std::string CacheCountPrefix(const StartupFigures& figures) {
    std::string prefix;
    if (figures.processorCounts[1] == 2) prefix = "2x" + prefix;
    // Counts of 2, 2, 4 pass both tests and give "4x2x", the later one in front.
    if (figures.processorCounts[2] == 4) prefix = "4x" + prefix;
    return prefix;
}

StartupFigures TakeStartupFigures(const ReportedCacheSizes& reported,
                                  const std::function<void()>& afterPass) {
    const StartupMeasurements m = MeasureStartupFigures(reported, [&afterPass] {
        // Calling an empty std::function would throw, so a caller may pass none.
        if (afterPass) afterPass();
    });
    StartupFigures figures;
    figures.taken = true;
    figures.l1 = m.l1;
    figures.l2 = m.l2;
    figures.memRead = m.memory.read;
    figures.memWrite = m.memory.write;
    // The size counts as a drop only when speedPanel is set; L1 sizes are in 8-byte elements, so
    // 2048 becomes 16384 bytes.
    const auto dropAt = [](const CacheDecision& timed, std::uint64_t unit) {
        return timed.speedPanel ? std::uint64_t(timed.size) * unit : 0;
    };
    figures.sources = {m.l1.reported,        m.l2.reported,       dropAt(m.timedL1, 8),
                       dropAt(m.timedL2, 1), m.memory.blockBytes, m.memory.flushed};
    // Three questions, each asking the system afresh, as the page has always done.
    for (unsigned& count : figures.processorCounts) count = GetProcessorCount();
    figures.features = ProbeFeatures();
    return figures;
}
