/*
 * Checks the sentences that explain the processor and memory figures to the user. Fixed readings
 * go through the note builders while gtest expands the parameter table, so a NoteCase already
 * holds a finished string when its test starts. One parameterized body then searches that string
 * for fragments that must appear and fragments that must not. Nothing is measured here, so the
 * results do not depend on the machine running the tests. A separate test pins the size formatting
 * with exact strings.
 */
#include "sysinfo/processor_notes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/cpu_capture.h"

namespace {

using platform::CacheInfo;
using platform::CacheKind;
using sysinfo::ShownCache;

// 64-bit, so that a product such as 4096 * MiB, which is 2^32, does not wrap.
constexpr std::uint64_t KiB = 1024, MiB = 1024 * 1024;

// Fixes the last three arguments of CacheOf so that the sample caches differ in level, kind, size
// and ways alone. Reported48 expects "2 in all" for a cache built here, so changing these values
// changes the expected text too.
CacheInfo PerCore(unsigned level, CacheKind kind, std::uint64_t size, unsigned ways) {
    return CacheOf(level, kind, size, ways, 1, 2, true);
}

// 48 KiB on purpose differs from the 4090 * 8 bytes given as the shown size in the L1 cases: a
// note that mixed up the reported and the shown figure would quote the wrong number and fail.
const std::vector<CacheInfo> L1d = {PerCore(1, CacheKind::Data, 48 * KiB, 12)};
// Likewise 1 MiB against a shown 512 KiB: the size note must quote the first, the speed note the
// second.
const std::vector<CacheInfo> L2 = {PerCore(2, CacheKind::Unified, 1 * MiB, 8)};

// One finished note with its expectations. An empty list checks nothing for that direction.
struct NoteCase {
    // Appears in gtest's output through operator<< below. The suite is instantiated without a name
    // generator, so gtest numbers the tests instead of using this as their suffix.
    const char* name;
    std::string note;
    std::vector<std::string> contains;
    // Mostly wording from the opposite branch, so a builder that emits two contradictory sentences
    // fails even though the wanted one is present.
    std::vector<std::string> lacks;
};

// gtest finds this by argument-dependent lookup, so it has to stay in NoteCase's namespace.
// Without it, a failing case would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const NoteCase& c) {
    return out << c.name;
}

class Notes : public ::testing::TestWithParam<NoteCase> {};

// Fragments are matched literally and independently, so case and punctuation count but their order
// in the note does not. EXPECT instead of ASSERT lets one run list all wrong fragments, each with
// the whole note.
TEST_P(Notes, SayWhatIsReportedAndWhyTheShownFigureDiffers) {
    const NoteCase& c = GetParam();
    for (const auto& part : c.contains)
        EXPECT_NE(c.note.find(part), std::string::npos) << part << "\n" << c.note;
    for (const auto& part : c.lacks)
        EXPECT_EQ(c.note.find(part), std::string::npos) << part << "\n" << c.note;
}

// The complete sentence for L1d, so size, ways, line size and total are pinned together.
const std::string Reported48 =
    "The processor reports 48 KiB of L1 data cache per core (12-way, 64-byte lines), 2 in all.";

// Sizes written as n * 8 fall just short of a round figure: 4090 * 8 is 32720 bytes, 48 below 32
// KiB, and the note must still say 32 KiB; 1530 * 8 is 12240 and must read 12 KiB. A zero in the
// last ShownCache field means no fall was found, and a zero second clock means it was not
// measured. Clocks of 3000 and 3100 count as agreeing, 2096.06 and 3412.4 do not. Zero core and
// package counts leave those words out of the note.
INSTANTIATE_TEST_SUITE_P(
    Cases, Notes,
    ::testing::Values(
        // Reported: the panel shows one cache's size; what the timing saw stays in the note.
        NoteCase{"l1_reported",
                 sysinfo::CacheSizeNote(ShownCache{1, true, 4090 * 8, 1530 * 8}, L1d),
                 {Reported48, "The panel shows one cache's size.",
                  "The read speed fell after 12 KiB in this start's timing."},
                 {"default"}},
        NoteCase{"l2_reported_no_drop",
                 sysinfo::CacheSizeNote(ShownCache{2, true, 512 * KiB, 0}, L2),
                 {"1 MiB of L2 cache per core",
                  "This start's timing found no fall of the read speed between 8 KiB and 16 MiB "
                  "blocks."},
                 {"default"}},
        NoteCase{"l1_reported_speed",
                 sysinfo::CacheSpeedNote(ShownCache{1, true, 4090 * 8, 0}, L1d),
                 {"read speed of a 32 KiB block, the largest of the start-up blocks that fits in "
                  "the L1 data cache."},
                 {}},
        NoteCase{"l2_reported_speed",
                 sysinfo::CacheSpeedNote(ShownCache{2, true, 512 * KiB, 0}, L2),
                 {"read speed of a 512 KiB block, larger than the L1 data cache and within the L2 "
                  "cache."},
                 {}},
        // Not reported: the timing's size, or its default.
        NoteCase{"l2_unknown_default",
                 sysinfo::CacheSizeNote(ShownCache{2, false, 64 * KiB, 0}, {}),
                 {"Neither the processor nor the kernel reports the L2 cache",
                  "The shown size is the default."},
                 {}},
        NoteCase{"l1_unknown_drop",
                 sysinfo::CacheSizeNote(ShownCache{1, false, 4090 * 8, 4090 * 8}, {}),
                 {"Neither the processor nor the kernel reports the L1 data cache",
                  "The shown size is where the read speed fell in this start's timing."},
                 {"default"}},
        NoteCase{
            "l2_speed_not_shown",
            sysinfo::CacheSpeedNote(ShownCache{2, false, 64 * KiB, 0}, {}),
            {"No speed is shown because no speed drop was found between 8 KiB and 16 MiB blocks."},
            {}},
        NoteCase{
            "l1_speed_timed",
            sysinfo::CacheSpeedNote(ShownCache{1, false, 1024 * 8, 1024 * 8}, {}),
            {"read speed of a 8 KiB block, where this start's timing saw the read speed fall."},
            {}},
        // The memory figures: from memory where the block was flushed, and said plainly where not.
        NoteCase{"memory_read_flushed",
                 sysinfo::MemorySpeedNote(16 * MiB, true, false),
                 {"read speed of a 16 MiB block, flushed from every cache level",
                  "every read comes from memory."},
                 {"not be flushed"}},
        NoteCase{
            "memory_write_flushed",
            sysinfo::MemorySpeedNote(16 * MiB, true, true),
            {"write speed of a 16 MiB block", "every line it stores into is fetched from memory."},
            {"not be flushed"}},
        NoteCase{
            "memory_not_flushed",
            sysinfo::MemorySpeedNote(16 * MiB, false, false),
            {"could not be flushed", "no flush instruction", "that cache's speed, not memory's."},
            {"comes from memory"}},
        NoteCase{"cores_not_named",
                 sysinfo::CoreCountNote(0, {8, 4, 1}, {0, 1, 2, 3, 4, 5, 6, 7}),
                 {"8 logical processors on 4 cores in 1 package", "may run on 8 of them",
                  "names only one, two or four logical processors, so it shows none for 8."},
                 {"agrees"}},
        NoteCase{"threads_not_cores",
                 sysinfo::CoreCountNote(2, {2, 1, 1}, {0, 1}),
                 {"on 1 core in 1 package", "counts logical processors, not cores"},
                 {"agrees"}},
        NoteCase{"cores_agree",
                 sysinfo::CoreCountNote(2, {2, 2, 1}, {0, 1}),
                 {"The panel agrees."},
                 {"not cores"}},
        NoteCase{"cores_unknown_topology",
                 sysinfo::CoreCountNote(2, {2, 0, 0}, {}),
                 {"2 logical processors.", "The panel agrees."},
                 {" core"}},
        NoteCase{"clock_differs",
                 sysinfo::CoreSpeedNote(2096.06, 3412.4),
                 {"runs at 2096 MHz", "ran at 3412 MHz", "counter's fixed rate"},
                 {"agree."}},
        NoteCase{
            "clock_agrees", sysinfo::CoreSpeedNote(3000, 3100), {"The two agree."}, {"fixed rate"}},
        NoteCase{
            "clock_unknown", sysinfo::CoreSpeedNote(2096, 0), {"could not be measured"}, {"agree"}},
        NoteCase{"features_more",
                 sysinfo::FeaturesNote({"MMX", "SSE", "SSE2", "SSE3"},
                                       {{"MMX", "SSE", "SSE2", "SSE3", "SSSE3", "AVX2"}, {}}),
                 {"also reports SSSE3, AVX2.", "lists only MMX, 3DNow, SSE, SSE2 and SSE3"},
                 {"not enabled", "reports MMX"}},
        NoteCase{"features_agree",
                 sysinfo::FeaturesNote({"MMX", "3DNow", "SSE"}, {{"MMX", "3DNow!", "SSE"}, {}}),
                 {"no extension beyond those shown"},
                 {"also"}},
        NoteCase{"features_not_enabled",
                 sysinfo::FeaturesNote({"MMX", "SSE"},
                                       {{"MMX", "SSE", "AVX"}, {"AVX-512F", "AVX-512BW"}}),
                 {"also reports AVX.", "not enabled by the operating system: AVX-512F, AVX-512BW."},
                 {}}));

TEST(ByteSizeText, BinaryUnitsWithoutTrailingZeros) {
    EXPECT_EQ(sysinfo::ByteSizeText(48 * KiB), "48 KiB");
    // 1280 / 1024 = 1.25, so a fraction is kept where there is one, while whole values print no
    // ".0" or ".00".
    EXPECT_EQ(sysinfo::ByteSizeText(1280 * KiB), "1.25 MiB");
    EXPECT_EQ(sysinfo::ByteSizeText(508 * MiB), "508 MiB");
    // 2^32 bytes, one more than 32 bits can hold, so a narrowed parameter would fail here.
    EXPECT_EQ(sysinfo::ByteSizeText(4096ull * MiB), "4 GiB");
    EXPECT_EQ(sysinfo::ByteSizeText(512), "512 bytes");
}

}  // namespace
