#include <gtest/gtest.h>

#include "platform/huge_pages.h"

namespace {

// Two mappings as /proc/self/smaps lists them (fields shortened to those that matter here).
constexpr const char* Smaps =
    "7f0000000000-7f0010000000 rw-p 00000000 00:00 0 \n"
    "Size:             262144 kB\n"
    "AnonHugePages:    253952 kB\n"
    "7f0010000000-7f0010200000 rw-p 00000000 00:00 0 \n"
    "Size:               2048 kB\n"
    "AnonHugePages:         0 kB\n"
    "7f0020000000-7f0020400000 rw-p 00000000 00:00 0 [heap]\n"
    "AnonHugePages:      4096 kB\n";

TEST(HugePages, CountsTheMappingsThatOverlapTheBlock) {
    const struct {
        std::uintptr_t begin, end;
        std::uint64_t bytes;
    } cases[] = {
        {0x7f0000100000, 0x7f0000200000, 253952ull * 1024},           // inside the first mapping
        {0x7f000ff00000, 0x7f0010100000, 253952ull * 1024},           // across the first two
        {0x7f0010000000, 0x7f0010200000, 0},                          // in the second, none granted
        {0x7f0000000000, 0x7f0020400000, (253952ull + 4096) * 1024},  // all three
        {0x7f0030000000, 0x7f0030100000, 0},                          // in none
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::HugePageBytesInSmaps(Smaps, c.begin, c.end), c.bytes)
            << std::hex << c.begin;
}

}  // namespace
