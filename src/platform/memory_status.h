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
};

MemoryStatus GlobalMemoryStatus();

// The figures from the text of /proc/meminfo, /proc/self/status and the size of the user address
// space; pure, so that captured text can be checked.
MemoryStatus ParseMemoryStatus(std::string_view meminfo, std::string_view selfStatus,
                               std::uint64_t userAddressSpace);

// Tests replace the source; nullptr restores the real one.
using MemoryStatusSource = MemoryStatus (*)();
void SetMemoryStatusSource(MemoryStatusSource source);

}  // namespace platform
