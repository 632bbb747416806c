#pragma once
// Logical processors, cores and packages as the kernel reports them, and the processors this
// process may run on.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProcessorCounts {
    unsigned logical = 0;  // processors listed in the tree
    unsigned cores = 0;    // distinct (package, die, core) triples; 0 when the tree has no topology
    unsigned packages = 0;  // distinct packages; 0 likewise
};

ProcessorCounts ParseProcessorCounts(std::string_view cpuTreeText);

// The processors of this process's affinity mask, ascending; empty when it cannot be read.
std::vector<unsigned> AffinityProcessors();

// Ascending processor numbers as a kernel-style list: {0,1,2,5} -> "0-2,5".
std::string CpuListText(const std::vector<unsigned>& processors);

}  // namespace platform
