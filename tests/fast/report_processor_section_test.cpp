#include <gtest/gtest.h>

#include <string>

#include "app/output/processor_section.h"
#include "support/cpu_capture.h"

namespace {

platform::ProcessorReport VirtualMachine() {
    const auto capture = CpuidFixture("vm_epyc");
    return platform::BuildProcessorReport(CpuFixture("vm_epyc.cpu_tree.txt"), platform::CpuidFromCapture(capture),
                                          capture.xcr0, {0, 1}, 2);
}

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
    EXPECT_EQ(ValueOf(rows, "L1 data"), "48 KiB of L1 data cache per core (12-way, 64-byte lines), 2 in all");
    EXPECT_EQ(ValueOf(rows, "L2"), "1 MiB of L2 cache per core (8-way, 64-byte lines), 2 in all");
    EXPECT_NE(ValueOf(rows, "Extensions").find("AVX-512F"), std::string::npos);
    EXPECT_EQ(ValueOf(rows, "Core clock"), "3412 MHz by dependent additions");
    EXPECT_EQ(ValueOf(rows, "Time-stamp counter"), "2096 MHz");
    EXPECT_EQ(ValueOf(rows, "Not enabled by the OS"), "(no row Not enabled by the OS)");
}

TEST(ProcessorReportSection, JsonMember) {
    const std::string text = ProcessorReportJson(VirtualMachine(), {3412.4, 2095.9, 0.1}).Text();
    for (const char* part : {"\"vendor\": \"AuthenticAMD\"", "\"cacheSource\": \"cpuid-legacy\"",
                             "\"sizeBytes\": 49152", "\"sizeBytes\": 1048576", "\"perCore\": true",
                             "\"effectiveMhz\": 3412.4", "\"timeStampCounterMhz\": 2095.9", "\"AVX2\""})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(ProcessorReportSection, TheTimingsFindingsBesideTheReportedSizes) {
    StartupFigureSources sources;
    sources.l1Reported = true;
    sources.timedL1Bytes = 1530 * 8;
    sources.memoryBlockBytes = 256u << 20;
    const auto rows = StartupTimingRows(sources);
    EXPECT_EQ(ValueOf(rows, "Timing, L1 data"), "the read speed fell after 12 KiB");
    EXPECT_EQ(ValueOf(rows, "Timing, L2"),
              "no fall of the read speed between 8 KiB and 16 MiB blocks (shown, since nothing is reported)");
    EXPECT_EQ(ValueOf(rows, "Memory figures"), "over a 256 MiB block");
    const std::string text = StartupTimingJson(sources).Text();
    for (const char* part : {"\"l1Reported\": true", "\"l2Reported\": false", "\"l1DropBytes\": 12240",
                             "\"memoryBlockBytes\": 268435456"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
