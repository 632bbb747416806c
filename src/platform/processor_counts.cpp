/*
 * Derives processor counts from cpu tree text and formats processor lists. ParseProcessorCounts
 * first gathers one place per processor, since its package, die and core arrive on separate lines,
 * and then counts the distinct places. AffinityProcessors asks the kernel instead of the text, and
 * its ascending result is in the order CpuListText needs to find runs.
 */
#include "platform/processor_counts.h"

#include <sched.h>

#include <map>
#include <set>
#include <tuple>

#include "platform/cpu_tree.h"

namespace platform {

ProcessorCounts ParseProcessorCounts(std::string_view cpuTreeText) {
    struct Place {
        // Package and die fall back to "0", so a tree without die_id still gives complete triples;
        // core has no fallback, and its absence marks missing topology.
        std::string package = "0", die = "0", core;
    };
    std::map<unsigned, Place> places;
    ForEachCpuTreeLine(cpuTreeText, [&](unsigned cpu, std::string_view section,
                                        std::string_view file, std::string_view value) {
        // Created before the section is checked, so a processor without topology lines still
        // counts as logical.
        Place& place = places[cpu];
        if (section != "topology") return;
        if (file == "core_id") place.core = value;
        if (file == "physical_package_id") place.package = value;
        if (file == "die_id") place.die = value;
    });
    ProcessorCounts counts;
    counts.logical = static_cast<unsigned>(places.size());
    std::set<std::tuple<std::string, std::string, std::string>> cores;
    std::set<std::string> packages;
    for (const auto& [cpu, place] : places) {
        // A single processor without a core_id sets cores and packages to 0 for the whole machine.
        if (place.core.empty()) return {counts.logical, 0, 0};
        // Core numbers can repeat between packages: core 0 of packages 0 and 1 gives two triples,
        // hence two cores.
        cores.emplace(place.package, place.die, place.core);
        packages.insert(place.package);
    }
    counts.cores = static_cast<unsigned>(cores.size());
    counts.packages = static_cast<unsigned>(packages.size());
    return counts;
}

std::vector<unsigned> AffinityProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<unsigned> processors;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return processors;
    for (unsigned cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
    return processors;
}

std::string CpuListText(const std::vector<unsigned>& processors) {
    std::string text;
    for (std::size_t i = 0; i < processors.size();) {
        // Stretches j to the end of the run starting at i: for {0,1,2,5} j stops at index 2,
        // giving "0-2", and the next round starts at 5.
        std::size_t j = i;
        while (j + 1 < processors.size() && processors[j + 1] == processors[j] + 1) ++j;
        if (!text.empty()) text += ',';
        text += std::to_string(processors[i]);
        if (j > i) text += '-' + std::to_string(processors[j]);
        i = j + 1;
    }
    return text;
}

}  // namespace platform
