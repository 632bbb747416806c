#pragma once
// The machine's memory status as six 64-bit byte counts.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// A count that could not be read is empty; the virtual total is a constant, always there.
struct MemoryStatus {
    std::optional<std::uint64_t> totalPhys;
    std::optional<std::uint64_t> availPhys;
    std::optional<std::uint64_t> totalPageFile;
    std::optional<std::uint64_t> availPageFile;
    std::uint64_t totalVirtual = 0;
    std::optional<std::uint64_t> availVirtual;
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
