/*
 * Checks how a machine's caches and processor counts are worked out from captured data, without
 * depending on the processor the tests run on. ReportedCaches gets the kernel's cpu files as text,
 * CPUID registers and the processor counts, and answers with a list of caches and the source it
 * used. The captures take it through the kernel files, the deterministic CPUID leaves and the
 * older AMD leaves; edited captures then show when it must answer Unknown. The remaining tests
 * cover the steps below it: reading the files from a directory, counting processors and cores, and
 * handling processor lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cache_topology.h"
#include "platform/cpu_tree.h"
#include "support/cpu_capture.h"

namespace {

using platform::CacheInfo;
using platform::CacheKind;
using platform::CacheSource;
using platform::ProcessorCounts;

constexpr std::uint64_t KiB = 1024, MiB = 1024 * 1024;

}  // namespace

namespace platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in CacheInfo's own
// namespace; that is why the unnamed namespace is closed around it. The kind is printed as its
// enumerator's number.
void PrintTo(const CacheInfo& c, std::ostream* out) {
    *out << "L" << c.level << "/" << static_cast<int>(c.kind) << " " << c.sizeBytes << " bytes "
         << c.ways << "-way line " << c.lineBytes << " shared by " << c.sharedBy
         << (c.perCore ? " per core" : "") << " x" << c.instances;
}
}  // namespace platform

namespace {

// One capture and the answer expected from it. The name selects the CPUID capture and also labels
// a failure, so the same machine may appear twice, with and without its kernel files.
struct Machine {
    const char* name;
    const char* treeFile;  // nullptr: the kernel lists no cache files
    // Logical processors, cores and packages, given by hand rather than parsed from the tree. The
    // CPUID cases need them because the leaves describe one cache, not how many there are: 16
    // processors with an L1 shared by 2 make 8 instances.
    ProcessorCounts counts;
    CacheSource source;
    std::vector<CacheInfo> caches;
};

// Lets GoogleTest print a failing parameter as the machine's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Machine& m) {
    return out << m.name;
}

class ReportedCachesOf : public ::testing::TestWithParam<Machine> {};

TEST_P(ReportedCachesOf, Machine) {
    const Machine& m = GetParam();
    // Empty text stands for a kernel that lists no cache files, which sends ReportedCaches on to
    // CPUID.
    const std::string tree = m.treeFile ? CpuFixture(m.treeFile) : std::string();
    const auto cpuid = platform::CpuidFromCapture(CpuidFixture(m.name));
    const auto topology = platform::ReportedCaches(tree, cpuid, m.counts);
    EXPECT_EQ(topology.source, m.source);
    // Vector equality makes the order part of the expectation: by level, then data before
    // instruction, and the larger cache first where two kinds of core differ, as with 48 KiB
    // before 32 KiB.
    EXPECT_EQ(topology.caches, m.caches);
}

// In each CacheOf the numbers after the size are the ways, the processors sharing one cache and
// the number of such caches. The second hybrid case shows the limit of CPUID: 16 div 2 gives eight
// 48 KiB L1 caches, while the kernel files list six of them and four of 32 KiB.
INSTANTIATE_TEST_SUITE_P(
    Captures, ReportedCachesOf,
    ::testing::Values(
        // The kernel's files list both kinds of core: six performance cores with two threads
        // each and four efficient cores whose L2 is shared by all four.
        Machine{"hybrid_i5_12600k",
                "hybrid_i5_12600k.cpu_tree.txt",
                {16, 10, 1},
                CacheSource::KernelFiles,
                {CacheOf(1, CacheKind::Data, 48 * KiB, 12, 2, 6),
                 CacheOf(1, CacheKind::Data, 32 * KiB, 8, 1, 4),
                 CacheOf(1, CacheKind::Instruction, 64 * KiB, 8, 1, 4),
                 CacheOf(1, CacheKind::Instruction, 32 * KiB, 8, 2, 6),
                 CacheOf(2, CacheKind::Unified, 2 * MiB, 16, 4, 1),
                 CacheOf(2, CacheKind::Unified, 1280 * KiB, 10, 2, 6),
                 CacheOf(3, CacheKind::Unified, 20 * MiB, 10, 16, 1)}},
        // Without the files, leaf 4 describes the core the program ran on; the L3's sharing field
        // (128) is capped at the processors there are.
        Machine{"hybrid_i5_12600k",
                nullptr,
                {16, 10, 1},
                CacheSource::CpuidDeterministic,
                {CacheOf(1, CacheKind::Data, 48 * KiB, 12, 2, 8),
                 CacheOf(1, CacheKind::Instruction, 32 * KiB, 8, 2, 8),
                 CacheOf(2, CacheKind::Unified, 1280 * KiB, 10, 2, 8),
                 CacheOf(3, CacheKind::Unified, 20 * MiB, 10, 16, 1)}},
        Machine{"amd_epyc_7302p",
                nullptr,
                {32, 16, 1},
                CacheSource::CpuidDeterministic,
                {CacheOf(1, CacheKind::Data, 32 * KiB, 8, 2, 16),
                 CacheOf(1, CacheKind::Instruction, 32 * KiB, 8, 2, 16),
                 CacheOf(2, CacheKind::Unified, 512 * KiB, 8, 2, 16),
                 CacheOf(3, CacheKind::Unified, 16 * MiB, 16, 4, 8)}},
        // A virtual machine: no cache files, an empty 0x8000001D; the legacy leaves remain, and
        // they give the L3's associativity as "see 0x8000001D", so it stays unknown.
        Machine{"vm_epyc",
                "vm_epyc.cpu_tree.txt",
                {2, 2, 1},
                CacheSource::CpuidAmdLegacy,
                {CacheOf(1, CacheKind::Data, 48 * KiB, 12, 1, 2, true),
                 CacheOf(1, CacheKind::Instruction, 32 * KiB, 8, 1, 2, true),
                 CacheOf(2, CacheKind::Unified, 1 * MiB, 8, 1, 2, true),
                 CacheOf(3, CacheKind::Unified, 508 * MiB, 0, 0, 0)}},
        Machine{"core2_e8400",
                "core2_e8400.cpu_tree.txt",
                {2, 2, 1},
                CacheSource::KernelFiles,
                {CacheOf(1, CacheKind::Data, 32 * KiB, 8, 1, 2),
                 CacheOf(1, CacheKind::Instruction, 32 * KiB, 8, 1, 2),
                 CacheOf(2, CacheKind::Unified, 6 * MiB, 24, 2, 1)}},
        Machine{"core2_e8400",
                nullptr,
                {2, 2, 1},
                CacheSource::CpuidDeterministic,
                {CacheOf(1, CacheKind::Data, 32 * KiB, 8, 1, 2),
                 CacheOf(1, CacheKind::Instruction, 32 * KiB, 8, 1, 2),
                 CacheOf(2, CacheKind::Unified, 6 * MiB, 24, 2, 1)}}));

TEST(ReportedCaches, UnknownWhenNeitherKernelNorProcessorSays) {
    // An Intel processor whose highest leaf is 2 has no leaf 4; an AMD one without the extended
    // leaves has no legacy leaves either.
    platform::CpuidCapture intel = CpuidFixture("core2_e8400");
    // Only the highest leaf number is lowered; the captured leaf 4 stays in place. Unknown
    // therefore comes out only if the limit is checked before the leaf is used.
    intel.leaves[{0, 0}].eax = 2;
    const auto fromIntel =
        platform::ReportedCaches("", platform::CpuidFromCapture(intel), {2, 2, 1});
    EXPECT_EQ(fromIntel.source, CacheSource::Unknown);
    EXPECT_TRUE(fromIntel.caches.empty());

    platform::CpuidCapture amd = CpuidFixture("vm_epyc");
    // This limit lies just below 0x80000005 and 0x80000006, which hold the older AMD cache data,
    // and so also below 0x8000001D. Their captured values remain but must not be used.
    amd.leaves[{0x80000000u, 0}].eax = 0x80000004u;
    EXPECT_EQ(platform::ReportedCaches("", platform::CpuidFromCapture(amd), {2, 2, 1}).source,
              CacheSource::Unknown);
}

TEST(ReportedCaches, KernelFilesWinOverCpuidEvenWhenTheyDiffer) {
    // The kernel may know better (a hypervisor's CPUID, a microcode fix): its answer is taken.
    const auto topology =
        platform::ReportedCaches(CpuFixture("core2_e8400.cpu_tree.txt"),
                                 platform::CpuidFromCapture(CpuidFixture("vm_epyc")), {2, 2, 1});
    EXPECT_EQ(topology.source, CacheSource::KernelFiles);
    // The two captures are easy to tell apart: 6 MiB and no L3 belong to the Core 2 files, while
    // the CPUID given here would report an L3 of 508 MiB.
    EXPECT_EQ(topology.LargestBytes(), 6 * MiB);
    ASSERT_EQ(topology.Of(2, CacheKind::Unified).size(), 1u);
    EXPECT_TRUE(topology.Of(3, CacheKind::Unified).empty());
}

TEST(CpuTree, ReadsTheFilesBelowAnyRoot) {
    // Lay the captured text out as the kernel's files and read them back.
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path root =
        fs::temp_directory_path() / ("kestrovia_cpu_tree_" + std::to_string(getpid()));
    // A process id can come round again, and files left by an earlier run would be read as part of
    // this tree.
    fs::remove_all(root);
    const std::string captured = CpuFixture("core2_e8400.cpu_tree.txt");
    platform::ForEachCpuTreeLine(captured, [&](unsigned cpu, std::string_view section,
                                               std::string_view file, std::string_view value) {
        // A section can itself be a path, such as cache/index0, so all missing parents are created
        // with it.
        const fs::path dir = root / ("cpu" + std::to_string(cpu)) / std::string(section);
        fs::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the value is on disk
        // before ReadCpuTree opens the file.
        std::ofstream(dir / std::string(file)) << value << "\n";
    });
    fs::create_directories(root / "cpufreq");  // not a processor
    fs::create_directories(root / "cpu1x");    // nor this
    const std::string read = platform::ReadCpuTree(root.string());
    // Removed before the first expectation, as the checks need only the text already read. It also
    // means the absent directory asked for below has no parent either, and still gives empty text.
    fs::remove_all(root);

    // Compares the parsed caches and not the texts, so the order in which the directories are read
    // back need not match the capture.
    EXPECT_EQ(platform::CachesFromCpuTree(read), platform::CachesFromCpuTree(captured));
    EXPECT_EQ(platform::ParseProcessorCounts(read).logical, 2u);
    EXPECT_EQ(platform::ReadCpuTree((root / "absent").string()), "");
}

TEST(CpuTree, CountsProcessorsAndTheirCores) {
    struct Case {
        std::string text;
        unsigned logical, cores, packages;
    };
    // The third case has core_id 0 in two packages and expects two cores: a core is told apart by
    // its package and id together, since ids may repeat between packages.
    const Case cases[] = {
        {CpuFixture("hybrid_i5_12600k.cpu_tree.txt"), 16, 10, 1},
        {CpuFixture("vm_epyc.cpu_tree.txt"), 2, 2, 1},
        {"cpu0/topology/core_id:0\ncpu0/topology/physical_package_id:0\n"
         "cpu1/topology/core_id:0\ncpu1/topology/physical_package_id:1\n",
         2, 2, 2},
        // Cache files but no topology: the processors are known, their cores are not.
        {"cpu0/cache/index0/level:1\ncpu1/cache/index0/level:1\n", 2, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto counts = platform::ParseProcessorCounts(c.text);
        EXPECT_EQ(counts.logical, c.logical) << c.text.substr(0, 80);
        EXPECT_EQ(counts.cores, c.cores) << c.text.substr(0, 80);
        EXPECT_EQ(counts.packages, c.packages) << c.text.substr(0, 80);
    }
}

TEST(CpuTree, ProcessorLists) {
    EXPECT_EQ(platform::CpuListCount("0-1"), 2u);
    // Ranges include both ends, so this is 4 + 1 + 2 = 7, and the newline that ends a kernel file
    // does no harm. A reversed range or text that is no number counts as 0.
    EXPECT_EQ(platform::CpuListCount("0-3,8,10-11\n"), 7u);
    EXPECT_EQ(platform::CpuListCount("5"), 1u);
    EXPECT_EQ(platform::CpuListCount("3-1"), 0u);
    EXPECT_EQ(platform::CpuListCount("x"), 0u);
    // Neighbouring numbers are joined into a range even when there are only two, as in 7-8, while
    // a lone 5 stays by itself.
    EXPECT_EQ(platform::CpuListText({0, 1, 2, 5, 7, 8}), "0-2,5,7-8");
    EXPECT_EQ(platform::CpuListText({3}), "3");
    EXPECT_EQ(platform::CpuListText({}), "");
}

}  // namespace
