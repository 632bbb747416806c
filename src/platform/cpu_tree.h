#pragma once
// What the kernel says about each processor under /sys/devices/system/cpu, as one text:
// lines "cpuN/topology/core_id:3", "cpuN/cache/index0/size:48K". The parsers read this text, so a
// capture of another machine is just such a file.
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view SystemCpuTree = "/sys/devices/system/cpu";

// Empty when nothing can be read below root.
std::string ReadCpuTree(const std::string& root = std::string(SystemCpuTree));

// Calls visit(cpu, section, file, value) for each line: section is "topology" or "cache/indexM".
template <typename Visit>
void ForEachCpuTreeLine(std::string_view text, Visit&& visit);

// "0-3,8,10-11" -> how many processors it names; 0 for text that is not such a list.
unsigned CpuListCount(std::string_view list);

}  // namespace platform

#include "platform/cpu_tree_lines.h"
