#include "platform/memory_status.h"

#include <atomic>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "platform/proc_text.h"

namespace platform {
namespace {

// The user part of the address space on x86-64 with 4-level page tables (47 bits). Kernels with
// 5-level tables still hand out addresses below this line unless a program asks for more.
constexpr std::uint64_t UserAddressSpace = std::uint64_t{1} << 47;

// A "Name:   1234 kB" field in bytes; nullopt when the field is absent or holds no number.
std::optional<std::uint64_t> KilobyteField(std::string_view text, std::string_view wanted) {
    std::optional<std::uint64_t> bytes;
    ForEachField(text, [&](std::string_view name, std::string_view value) {
        if (bytes || name != wanted) return;
        const auto digits = value.find_first_not_of(" \t");
        if (digits == std::string_view::npos) return;
        std::uint64_t kilobytes = 0;
        const char* end = value.data() + value.size();
        if (std::from_chars(value.data() + digits, end, kilobytes).ec != std::errc{}) return;
        constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
        bytes = kilobytes > most / 1024u ? most : kilobytes * 1024u;
    });
    return bytes;
}

MemoryStatus ReadMemoryStatus() {
    const auto meminfo = ReadTextFile("/proc/meminfo");
    const auto selfStatus = ReadTextFile("/proc/self/status");
    return ParseMemoryStatus(meminfo.value_or(std::string{}), selfStatus.value_or(std::string{}),
                             UserAddressSpace);
}

std::atomic<MemoryStatusSource> currentSource{&ReadMemoryStatus};

}  // namespace

MemoryStatus ParseMemoryStatus(std::string_view meminfo, std::string_view selfStatus,
                               std::uint64_t userAddressSpace) {
    MemoryStatus status;
    // Physical memory: MemTotal, and MemAvailable (what can be had without swapping). Kernels
    // before 3.14 lack MemAvailable; MemFree is the nearest figure they have.
    status.totalPhys = KilobyteField(meminfo, "MemTotal");
    status.availPhys = KilobyteField(meminfo, "MemAvailable");
    if (!status.availPhys) status.availPhys = KilobyteField(meminfo, "MemFree");
    // Page file: the commit limit (swap plus the overcommit share of RAM) and what is not yet
    // committed against it. Committed_AS can exceed the limit under overcommit: nothing is left.
    const auto commitLimit = KilobyteField(meminfo, "CommitLimit");
    const auto committed = KilobyteField(meminfo, "Committed_AS");
    status.totalPageFile = commitLimit;
    if (commitLimit && committed)
        status.availPageFile = *committed < *commitLimit ? *commitLimit - *committed : 0;
    // Virtual: the user address space, less the process's mapped size (VmSize).
    const auto mapped = KilobyteField(selfStatus, "VmSize");
    status.totalVirtual = userAddressSpace;
    if (mapped) status.availVirtual = *mapped < userAddressSpace ? userAddressSpace - *mapped : 0;
    return status;
}

MemoryStatus GlobalMemoryStatus() {
    return currentSource.load(std::memory_order_acquire)();
}

void SetMemoryStatusSource(MemoryStatusSource source) {
    currentSource.store(source != nullptr ? source : &ReadMemoryStatus, std::memory_order_release);
}

}  // namespace platform
