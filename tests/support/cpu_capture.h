/*
 * Reads recorded processor captures whole and passes cpuid dumps to the platform parser, so tests
 * need not depend on the machine running them; a separate helper builds a cache description from
 * given numbers.
 */
#pragma once
// Captured machines under fixtures/cpu: "NAME.cpu_tree.txt" and "NAME.cpuid.txt".
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cache_topology.h"
#include "platform/cpuid.h"

// A file that cannot be opened yields an empty string, with no error raised here.
inline std::string CpuFixture(const std::string& file) {
    std::ifstream in(std::string(KESTROVIA_FIXTURES) + "/cpu/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline platform::CpuidCapture CpuidFixture(const std::string& machine) {
    return platform::ParseCpuidCapture(CpuFixture(machine + ".cpuid.txt"));
}

// One cache of 64-byte lines.
inline platform::CacheInfo CacheOf(unsigned level, platform::CacheKind kind, std::uint64_t size,
                                   unsigned ways, unsigned sharedBy, unsigned instances,
                                   bool perCore = false) {
    // Any member not assigned below stays as default construction leaves it.
    platform::CacheInfo c;
    c.level = level;
    c.kind = kind;
    c.sizeBytes = size;
    c.lineBytes = 64;
    c.ways = ways;
    c.sharedBy = sharedBy;
    c.perCore = perCore;
    c.instances = instances;
    return c;
}
