#pragma once
// The machine's memory status as six 64-bit byte counts.
#include <cstdint>
#include <string_view>

namespace platform {

struct MemoryStatus {
    std::uint64_t totalPhys = 0;
    std::uint64_t availPhys = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availPageFile = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availVirtual = 0;
    // Whether each figure could be read (a figure not read is 0). The virtual total is a constant.
    bool totalPhysRead = true;
    bool availPhysRead = true;
    bool totalPageFileRead = true;
    bool availPageFileRead = true;
    bool availVirtualRead = true;
};

MemoryStatus GlobalMemoryStatus();

// The figures from the text of /proc/meminfo, /proc/self/status and the size of the user address
// space; pure, so that captured text can be checked. A field that is missing or holds no number
// (an empty, truncated or unreadable file) leaves its figure unread; an absurd count of kB
// saturates at the largest byte count.
MemoryStatus ParseMemoryStatus(std::string_view meminfo, std::string_view selfStatus,
                               std::uint64_t userAddressSpace);

// Tests replace the source; nullptr restores the real one.
using MemoryStatusSource = MemoryStatus (*)();
void SetMemoryStatusSource(MemoryStatusSource source);

}  // namespace platform
