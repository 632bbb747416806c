#pragma once
// The kernel's feature flags of the first processor (/proc/cpuinfo), the expectation for tests
// that run instructions on this machine.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

inline std::set<std::string> CpuFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0) continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::set<std::string> flags;
        for (std::string word; words >> word;) flags.insert(word);
        return flags;
    }
    return {};
}

inline bool HasCpuFlag(const std::string& flag) {
    return CpuFlags().count(flag) == 1;
}
