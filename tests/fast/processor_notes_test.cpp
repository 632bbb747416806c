#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/cpu_capture.h"
#include "sysinfo/processor_notes.h"

namespace {

using platform::CacheInfo;
using platform::CacheKind;
using sysinfo::TimedCache;

constexpr std::uint64_t KiB = 1024, MiB = 1024 * 1024;

CacheInfo PerCore(unsigned level, CacheKind kind, std::uint64_t size, unsigned ways) {
    return CacheOf(level, kind, size, ways, 1, 2, true);
}

const std::vector<CacheInfo> L1d = {PerCore(1, CacheKind::Data, 48 * KiB, 12)};
const std::vector<CacheInfo> L2 = {PerCore(2, CacheKind::Unified, 1 * MiB, 8)};

struct NoteCase {
    const char* name;
    std::string note;
    std::vector<std::string> contains;
    std::vector<std::string> lacks;
};

std::ostream& operator<<(std::ostream& out, const NoteCase& c) { return out << c.name; }

class Notes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Notes, SayWhatIsReportedAndWhyTheShownFigureDiffers) {
    const NoteCase& c = GetParam();
    for (const auto& part : c.contains) EXPECT_NE(c.note.find(part), std::string::npos) << part << "\n" << c.note;
    for (const auto& part : c.lacks) EXPECT_EQ(c.note.find(part), std::string::npos) << part << "\n" << c.note;
}

const std::string Reported48 = "The processor reports 48 KiB of L1 data cache per core (12-way, 64-byte lines), 2 in all.";

INSTANTIATE_TEST_SUITE_P(
    Cases, Notes,
    ::testing::Values(
        // The L1 series measures 4,090 elements for a 32 KiB cache: that still agrees.
        NoteCase{"l1_agrees",
                 sysinfo::CacheSizeNote(TimedCache{1, 4090 * 8, true}, {PerCore(1, CacheKind::Data, 32 * KiB, 8)}),
                 {"32 KiB of L1 data cache", "The shown size agrees."},
                 {"default", "drop"}},
        NoteCase{"l1_default", sysinfo::CacheSizeNote(TimedCache{1, 1020 * 8, false}, L1d),
                 {Reported48, "No speed drop was found between 1 KiB and 256 KiB blocks, so the shown size is the default."},
                 {"agrees"}},
        NoteCase{"l1_wrong_drop", sysinfo::CacheSizeNote(TimedCache{1, 1024 * 8, true}, L1d),
                 {Reported48, "where the read speed happened to drop"},
                 {"agrees", "default"}},
        NoteCase{"l2_default", sysinfo::CacheSizeNote(TimedCache{2, 64 * KiB, false}, L2),
                 {"1 MiB of L2 cache per core", "between 8 KiB and 16 MiB blocks"},
                 {"agrees"}},
        NoteCase{"l2_unknown", sysinfo::CacheSizeNote(TimedCache{2, 64 * KiB, false}, {}),
                 {"Neither the processor nor the kernel reports the L2 cache"},
                 {"agrees", "default"}},
        NoteCase{"l2_speed_not_shown", sysinfo::CacheSpeedNote(TimedCache{2, 64 * KiB, false}, L2),
                 {"1 MiB of L2", "No speed is shown because no speed drop was found between 8 KiB and 16 MiB blocks."},
                 {}},
        NoteCase{"l1_speed_of_another_block", sysinfo::CacheSpeedNote(TimedCache{1, 1024 * 8, true}, L1d),
                 {"read speed of a 8 KiB block, the size the timing found, not of the reported cache"},
                 {}},
        NoteCase{"l2_speed_agrees", sysinfo::CacheSpeedNote(TimedCache{2, 1 * MiB, true}, L2),
                 {"read speed of a block of the cache's size"},
                 {"not of"}},
        NoteCase{"cores_not_named", sysinfo::CoreCountNote(0, {8, 4, 1}, {0, 1, 2, 3, 4, 5, 6, 7}),
                 {"8 logical processors on 4 cores in 1 package", "may run on 8 of them",
                  "names only one, two or four logical processors, so it shows none for 8."},
                 {"agrees"}},
        NoteCase{"threads_not_cores", sysinfo::CoreCountNote(2, {2, 1, 1}, {0, 1}),
                 {"on 1 core in 1 package", "counts logical processors, not cores"},
                 {"agrees"}},
        NoteCase{"cores_agree", sysinfo::CoreCountNote(2, {2, 2, 1}, {0, 1}), {"The panel agrees."}, {"not cores"}},
        NoteCase{"cores_unknown_topology", sysinfo::CoreCountNote(2, {2, 0, 0}, {}),
                 {"2 logical processors.", "The panel agrees."},
                 {" core"}},
        NoteCase{"clock_differs", sysinfo::CoreSpeedNote(2096.06, 3412.4),
                 {"runs at 2096 MHz", "ran at 3412 MHz", "counter's fixed rate"},
                 {"agree."}},
        NoteCase{"clock_agrees", sysinfo::CoreSpeedNote(3000, 3100), {"The two agree."}, {"fixed rate"}},
        NoteCase{"clock_unknown", sysinfo::CoreSpeedNote(2096, 0), {"could not be measured"}, {"agree"}},
        NoteCase{"features_more",
                 sysinfo::FeaturesNote({"MMX", "SSE", "SSE2", "SSE3"}, {{"MMX", "SSE", "SSE2", "SSE3", "SSSE3", "AVX2"}, {}}),
                 {"also reports SSSE3, AVX2.", "lists only MMX, 3DNow, SSE, SSE2 and SSE3"},
                 {"not enabled", "reports MMX"}},
        NoteCase{"features_agree",
                 sysinfo::FeaturesNote({"MMX", "3DNow", "SSE"}, {{"MMX", "3DNow!", "SSE"}, {}}),
                 {"no extension beyond those shown"},
                 {"also"}},
        NoteCase{"features_not_enabled",
                 sysinfo::FeaturesNote({"MMX", "SSE"}, {{"MMX", "SSE", "AVX"}, {"AVX-512F", "AVX-512BW"}}),
                 {"also reports AVX.", "not enabled by the operating system: AVX-512F, AVX-512BW."},
                 {}}));

TEST(ByteSizeText, BinaryUnitsWithoutTrailingZeros) {
    EXPECT_EQ(sysinfo::ByteSizeText(48 * KiB), "48 KiB");
    EXPECT_EQ(sysinfo::ByteSizeText(1280 * KiB), "1.25 MiB");
    EXPECT_EQ(sysinfo::ByteSizeText(508 * MiB), "508 MiB");
    EXPECT_EQ(sysinfo::ByteSizeText(4096ull * MiB), "4 GiB");
    EXPECT_EQ(sysinfo::ByteSizeText(512), "512 bytes");
}

}  // namespace
