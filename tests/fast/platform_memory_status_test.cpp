/*
 * Checks the memory figures worked out from the text of /proc/meminfo, the process's own status
 * text and a given address space size. Captured and hand-written texts go straight to the parser,
 * while the live tests go through GlobalMemoryStatus and its replaceable source. Each figure is
 * optional, so one that could not be read stays distinct from a real 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/memory_status.h"
#include "platform/proc_text.h"

namespace {

constexpr std::uint64_t Kib = 1024;
// 2^47 bytes, or 128 TiB: the user half of the address space on x86-64 with four-level page
// tables.
constexpr std::uint64_t AddressSpace = std::uint64_t{1} << 47;

std::string Fixture(const char* name) {
    std::ifstream file(std::string(KESTROVIA_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(MemoryStatus, CapturedProcText) {
    const auto status = platform::ParseMemoryStatus(Fixture("meminfo.txt"),
                                                    Fixture("self_status.txt"), AddressSpace);
    // Values as they stand in the captured files.
    EXPECT_EQ(status.totalPhys, 24683548 * Kib);                 // MemTotal
    EXPECT_EQ(status.availPhys, 24022976 * Kib);                 // MemAvailable
    EXPECT_EQ(status.totalPageFile, 12341772 * Kib);             // CommitLimit
    EXPECT_EQ(status.availPageFile, (12341772 - 437724) * Kib);  // CommitLimit - Committed_AS
    EXPECT_EQ(status.totalVirtual, AddressSpace);
    EXPECT_EQ(status.availVirtual, AddressSpace - 3060 * Kib);  // VmSize
}

TEST(MemoryStatus, OvercommitLeavesNoPageFileAndOldKernelsUseMemFree) {
    // Both differences would be negative here: 2000 - 2500 kB of commit, and 4096 - 5000000 kB of
    // address space. In unsigned arithmetic they would wrap to huge amounts, so they must stop at
    // 0. There is no MemAvailable line, so the 1000 kB of MemFree is used.
    const auto status = platform::ParseMemoryStatus(
        "MemTotal:  4194304 kB\nMemFree:   1000 kB\nCommitLimit:  2000 kB\nCommitted_AS: 2500 kB\n",
        "Name:\tx\nVmSize:\t  5000000 kB\n", 4096 * Kib);
    EXPECT_EQ(status.totalPhys, 4194304 * Kib);
    EXPECT_EQ(status.availPhys, 1000 * Kib);
    EXPECT_EQ(status.totalPageFile, 2000 * Kib);
    EXPECT_EQ(status.availPageFile, 0u);
    EXPECT_EQ(status.availVirtual, 0u);  // mapped beyond the address space: nothing left
}

// What a damaged /proc/meminfo leaves: the figures it lacks are unread, an absurd count of kB
// saturates instead of wrapping.
struct DamagedCase {
    const char* name;
    std::string meminfo;
    std::optional<std::uint64_t> totalPhys;
    bool availPhys;  // read?
    std::optional<std::uint64_t> totalPageFile;
    bool availPageFile;  // read?
};

TEST(MemoryStatus, DamagedMeminfoLeavesItsFiguresUnread) {
    // The largest 64-bit value, which a count of kB reaches when multiplying it by 1024 would
    // overflow.
    constexpr std::uint64_t most = ~std::uint64_t{0};
    const DamagedCase cases[] = {
        {"empty", "", std::nullopt, false, std::nullopt, false},
        {"truncated", Fixture("meminfo_truncated.txt"), 24683548 * Kib, true, std::nullopt, false},
        {"absurd", Fixture("meminfo_absurd.txt"), most, false, most, false},
        {"no numbers", "MemTotal:\nMemAvailable: many kB\n", std::nullopt, false, std::nullopt,
         false},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto status =
            platform::ParseMemoryStatus(c.meminfo, Fixture("self_status.txt"), AddressSpace);
        EXPECT_EQ(status.totalPhys, c.totalPhys);
        EXPECT_EQ(status.availPhys.has_value(), c.availPhys);
        EXPECT_EQ(status.totalPageFile, c.totalPageFile);
        EXPECT_EQ(status.availPageFile.has_value(), c.availPageFile);
        // This figure comes from the status text and the address space size, so damage to meminfo
        // must not take it away. The check after the loop is the reverse: without status text only
        // the virtual figure is lost.
        EXPECT_TRUE(status.availVirtual.has_value());
    }
    const auto noStatus = platform::ParseMemoryStatus(Fixture("meminfo.txt"), "", AddressSpace);
    EXPECT_FALSE(noStatus.availVirtual.has_value());
    EXPECT_TRUE(noStatus.totalPhys && noStatus.availPhys && noStatus.availPageFile);
}

TEST(MemoryStatus, LiveFiguresAreConsistent) {
    const auto status = platform::GlobalMemoryStatus();
    // An empty optional compares less than any number, so this fails for an unread total as well
    // as for 0.
    EXPECT_GT(status.totalPhys, 0u);
    EXPECT_LE(status.availPhys, status.totalPhys);
    EXPECT_GT(status.totalPageFile, 0u);
    EXPECT_LE(status.availPageFile, status.totalPageFile);
    EXPECT_EQ(status.totalVirtual, AddressSpace);
    EXPECT_LT(status.availVirtual, status.totalVirtual);  // this process maps something
}

platform::MemoryStatus FakeStatus() {
    platform::MemoryStatus status;
    status.totalPhys = 3;
    return status;
}

TEST(MemoryStatus, ReplaceableSource) {
    platform::SetMemoryStatusSource(&FakeStatus);
    const auto fake = platform::GlobalMemoryStatus();
    // The source is process-wide, so it is reset before the expectations; null selects the
    // system's figures again, as the last line confirms with a total above the fake 3 bytes.
    platform::SetMemoryStatusSource(nullptr);
    EXPECT_EQ(fake.totalPhys, 3u);
    EXPECT_GT(platform::GlobalMemoryStatus().totalPhys, 3u);
}

}  // namespace
