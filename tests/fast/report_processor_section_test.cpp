/*
 * Checks the text rows and the JSON that present a processor report, the start-up timings and the
 * peak read speeds. The first two tests build their report from a recorded virtual machine, so the
 * expected texts do not depend on the processor running them. The other two fill structures by
 * hand and pass them to the row and JSON functions. Rows are compared by label or by position,
 * while JSON is searched for fragments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/documents/processor_section.h"
#include "support/cpu_capture.h"

namespace {

platform::ProcessorReport VirtualMachine() {
    // The capture supplies both the CPUID leaves and XCR0, which tells the vector states the
    // operating system has enabled, so the two describe the same machine.
    const auto capture = CpuidFixture("vm_epyc");
    return platform::BuildProcessorReport(CpuFixture("vm_epyc.cpu_tree.txt"),
                                          platform::CpuidFromCapture(capture), capture.xcr0, {0, 1},
                                          2);
}

// Returns the first row with the label. A missing row yields a readable text, so a failed
// comparison names the label, and a test can assert that a row is absent by expecting that text.
std::string ValueOf(const std::vector<PageRow>& rows, const std::string& label) {
    for (const PageRow& row : rows)
        if (row.label == label) return row.value;
    return "(no row " + label + ")";
}

TEST(ProcessorReportSection, RowsSayWhatTheMachineReports) {
    const auto rows = ProcessorReportRows(VirtualMachine(), {3412.4, 2095.9, 0.1});
    EXPECT_EQ(ValueOf(rows, "Vendor"), "AuthenticAMD");
    EXPECT_EQ(ValueOf(rows, "Cores"), "2");
    EXPECT_EQ(ValueOf(rows, "Affinity"), "0-1");
    EXPECT_EQ(ValueOf(rows, "Cache source"), "CPUID's legacy AMD cache leaves");
    EXPECT_EQ(ValueOf(rows, "L1 data"),
              "48 KiB of L1 data cache per core (12-way, 64-byte lines), 2 in all");
    EXPECT_EQ(ValueOf(rows, "L2"), "1 MiB of L2 cache per core (8-way, 64-byte lines), 2 in all");
    EXPECT_NE(ValueOf(rows, "Extensions").find("AVX-512F"), std::string::npos);
    EXPECT_EQ(ValueOf(rows, "Core clock"), "3412 MHz by dependent additions");
    EXPECT_EQ(ValueOf(rows, "Time-stamp counter"), "2096 MHz");
    EXPECT_EQ(ValueOf(rows, "Not enabled by the OS"), "(no row Not enabled by the OS)");
}

TEST(ProcessorReportSection, JsonMember) {
    // The JSON keeps what the rows round: 3412.4 stays as it is, where the row says 3412, and 48
    // KiB becomes 48 * 1024 = 49152 bytes. The quotes around AVX2 keep a longer name that starts
    // with it from matching.
    const std::string text = ProcessorReportJson(VirtualMachine(), {3412.4, 2095.9, 0.1}).Text();
    for (const char* part :
         {"\"vendor\": \"AuthenticAMD\"", "\"cacheSource\": \"cpuid-legacy\"",
          "\"sizeBytes\": 49152", "\"sizeBytes\": 1048576", "\"perCore\": true",
          "\"effectiveMhz\": 3412.4", "\"timeStampCounterMhz\": 2095.9", "\"AVX2\""})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(ProcessorReportSection, TheTimingsFindingsBesideTheReportedSizes) {
    StartupFigureSources sources;
    // Only L1 is marked as reported. L2 keeps its default, false in the JSON below, so its row
    // adds why it is shown.
    sources.l1Reported = true;
    // 1530 * 8 is 12240 bytes, about 11.95 KiB: the row rounds it to 12 KiB, while the JSON must
    // give the exact 12240.
    sources.timedL1Bytes = 1530 * 8;
    sources.memoryBlockBytes = 16u << 20;
    sources.memoryFlushed = true;
    const auto rows = StartupTimingRows(sources);
    EXPECT_EQ(ValueOf(rows, "Timing, L1 data"), "the read speed fell after 12 KiB");
    EXPECT_EQ(ValueOf(rows, "Timing, L2"),
              "no fall of the read speed between 8 KiB and 16 MiB blocks (shown, since nothing is "
              "reported)");
    EXPECT_EQ(ValueOf(rows, "Memory figures"),
              "over a 16 MiB block, flushed from the caches before each sweep");
    // The JSON further down is built after this change, so it must say false as well; the block
    // stays 16 * 1048576 = 16777216 bytes.
    sources.memoryFlushed = false;
    EXPECT_EQ(ValueOf(StartupTimingRows(sources), "Memory figures"),
              "over a 16 MiB block, not flushed: the processor has no flush instruction");
    const std::string text = StartupTimingJson(sources).Text();
    for (const char* part :
         {"\"l1Reported\": true", "\"l2Reported\": false", "\"l1DropBytes\": 12240",
          "\"memoryBlockBytes\": 16777216", "\"memoryBlockFlushed\": false"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// The peak read rows: one per reported data or unified level and one for memory, with the block
// each figure was read from; the JSON carries the same figures and leaves out those not measured.
TEST(ProcessorReportSection, PeakReadRowsAndJson) {
    using platform::CacheInfo;
    using platform::CacheKind;
    constexpr std::uint64_t KiB = 1024, MiB = 1024 * KiB;
    // Four caches are listed but only three get a row. The instruction cache must be passed over,
    // as the first case shows.
    const std::vector<CacheInfo> threeLevels = {
        CacheInfo{.level = 1, .kind = CacheKind::Data, .sizeBytes = 48 * KiB},
        CacheInfo{.level = 1, .kind = CacheKind::Instruction, .sizeBytes = 32 * KiB},
        CacheInfo{.level = 2, .kind = CacheKind::Unified, .sizeBytes = 1 * MiB},
        CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 32 * MiB}};
    // The values are the level's name, its cache size, the speed in bytes per second and the block
    // read. Speeds are shown in decimal gigabytes with one digit, so 150.06e9 reads 150.1 GB/s,
    // while sizes use powers of 1024. Memory has no cache size, and its 0 becomes null in the
    // JSON.
    const sysinfo::LevelBandwidth l1{"L1d", 48 * KiB, 317.34e9, 24 * KiB},
        l2{"L2", 1 * MiB, 150.06e9, 512 * KiB}, l3{"L3", 32 * MiB, 60e9, 16 * MiB},
        memory{"memory", 0, 31.5e9, 128 * MiB};
    const struct {
        const char* name;
        std::vector<CacheInfo> caches;
        std::vector<sysinfo::LevelBandwidth> peaks;
        std::vector<PageRow> rows;
        std::vector<const char*> inJson;
        // Last and defaulted, so a case can leave it out. When it is false, the unmeasured memory
        // row also gives the reason.
        bool flushPossible = true;
    } cases[] = {
        {"every level measured",
         threeLevels,
         {l1, l2, l3, memory},
         {{"L1 data read", "317.3 GB/s at best, one thread over 24 KiB blocks"},
          {"L2 read", "150.1 GB/s at best, one thread over 512 KiB blocks"},
          {"L3 read", "60.0 GB/s at best, one thread over 16 MiB blocks"},
          {"Memory read", "31.5 GB/s at best, one thread over 128 MiB blocks"}},
         {"\"level\": \"L1d\"", "\"bytes\": 49152", "\"readBytesPerSecond\": 317340000000",
          "\"atBlock\": 24576", "\"level\": \"memory\"", "\"bytes\": null",
          "\"atBlock\": 134217728"}},
        {"a level with no figure",
         threeLevels,
         {l1, l3, memory},
         {{"L1 data read", "317.3 GB/s at best, one thread over 24 KiB blocks"},
          {"L2 read", "not measured"},
          {"L3 read", "60.0 GB/s at best, one thread over 16 MiB blocks"},
          {"Memory read", "31.5 GB/s at best, one thread over 128 MiB blocks"}},
         {"\"level\": \"L3\""}},
        {"nothing reported: memory only",
         {},
         {memory},
         {{"Memory read", "31.5 GB/s at best, one thread over 128 MiB blocks"}},
         {"\"level\": \"memory\""}},
        {"a reported cache larger than the memory block is said",
         {CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 508 * MiB}},
         {{"memory", 0, 29.3e9, 256 * MiB}},
         {{"L3 read", "not measured"},
          {"Memory read",
           "29.3 GB/s at best, one thread over 256 MiB blocks (smaller than the 508 MiB L3 "
           "reported)"}},
         {"\"atBlock\": 268435456"}},
        {"memory from a flushed block, whatever the cache reported",
         {CacheInfo{.level = 3, .kind = CacheKind::Unified, .sizeBytes = 508 * MiB}},
         {l3, {"memory", 0, 41.2e9, 16 * MiB, true}},
         {{"L3 read", "60.0 GB/s at best, one thread over 16 MiB blocks"},
          {"Memory read",
           "41.2 GB/s at best, one thread over 16 MiB blocks flushed from the caches before each "
           "pass"}},
         {"\"flushed\": true", "\"flushed\": false", "\"atBlock\": 16777216"}},
        {"no flush instruction: memory not measured, and why",
         threeLevels,
         {l1, l2, l3},
         {{"L1 data read", "317.3 GB/s at best, one thread over 24 KiB blocks"},
          {"L2 read", "150.1 GB/s at best, one thread over 512 KiB blocks"},
          {"L3 read", "60.0 GB/s at best, one thread over 16 MiB blocks"},
          {"Memory read",
           "not measured: the processor has no flush instruction, and the report reads no block "
           "past the caches"}},
         {},
         false},
        {"nothing measured",
         threeLevels,
         {},
         {{"L1 data read", "not measured"},
          {"L2 read", "not measured"},
          {"L3 read", "not measured"},
          {"Memory read", "not measured"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CacheTopology caches;
        caches.caches = c.caches;
        // Rows follow the reported caches, and the peaks supply the figures. A data or unified
        // cache without a peak still gets a row saying "not measured", whereas the JSON has no
        // entry for it.
        const auto rows = ReadPeakRows(c.peaks, caches, c.flushPossible);
        // A differing count must end the test here, since the loop indexes both lists with one
        // counter.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].label, c.rows[i].label);
            EXPECT_EQ(rows[i].value, c.rows[i].value);
        }
        const Json json = ReadPeakJson(c.peaks);
        const std::string text = json.Text();
        for (const char* part : c.inJson)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        // Each peak makes one JSON object and nothing else opens a brace: three peaks give three
        // braces, an empty list none.
        EXPECT_EQ(std::count(text.begin(), text.end(), '{'), static_cast<long>(c.peaks.size()))
            << text;
        EXPECT_EQ(text.find("\"level\": \"L2\"") != std::string::npos,
                  std::any_of(c.peaks.begin(), c.peaks.end(),
                              [](const auto& p) { return p.level == "L2"; }));
    }
}

}  // namespace
