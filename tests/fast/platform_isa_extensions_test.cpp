/*
 * Checks how CPUID registers and the XCR0 mask combine into two lists: extensions a program can
 * use, and those the processor has but the operating system has not enabled. Captures of real
 * machines stand in for the CPUID instruction, so results do not depend on the host. XCR0 is
 * passed separately, which lets one machine be tried under several operating system settings. The
 * last test covers the capture parser that the others build on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/isa_extensions.h"
#include "platform/vector_width.h"
#include "support/cpu_capture.h"

namespace {

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Takes only the CPUID leaves from the capture; its recorded XCR0 is ignored unless the caller
// passes it in.
platform::IsaExtensions Of(const std::string& machine, std::uint64_t xcr0) {
    return platform::ReportedExtensions(platform::CpuidFromCapture(CpuidFixture(machine)), xcr0);
}

TEST(ReportedExtensions, AllThatTheOperatingSystemEnables) {
    const auto vm = Of("vm_epyc", CpuidFixture("vm_epyc").xcr0);
    for (const char* name :
         {"MMX", "SSE3", "SSSE3", "SSE4.1", "SSE4.2", "AES", "SHA", "AVX", "AVX2", "FMA",
          "AVX-512F", "AVX-512BW", "AVX-512VL", "AVX-512BF16", "AVX-512VP2INTERSECT", "VAES"})
        EXPECT_TRUE(Has(vm.usable, name)) << name;
    // An extension the processor itself lacks is in neither list, which is why notEnabledByOs can
    // be empty here although these two are not usable.
    EXPECT_FALSE(Has(vm.usable, "3DNow!"));
    EXPECT_FALSE(Has(vm.usable, "FMA4"));
    EXPECT_TRUE(vm.notEnabledByOs.empty());

    const auto server = Of("amd_epyc_7302p", 7);
    EXPECT_TRUE(Has(server.usable, "SSE4a"));
    EXPECT_TRUE(Has(server.usable, "AVX2"));
    EXPECT_FALSE(Has(server.usable, "AVX-512F"));

    const auto core2 = Of("core2_e8400", 0);
    // The whole list is compared, so its order counts and nothing else may appear. With an XCR0 of
    // 0 the SSE family is still usable: only the wider registers depend on that mask.
    EXPECT_EQ(core2.usable,
              (std::vector<std::string>{"MMX", "SSE", "SSE2", "SSE3", "SSSE3", "SSE4.1"}));

    const auto hybrid = Of("hybrid_i5_12600k", CpuidFixture("hybrid_i5_12600k").xcr0);
    EXPECT_TRUE(Has(hybrid.usable, "AVX-VNNI"));
    EXPECT_TRUE(Has(hybrid.usable, "GFNI"));
    EXPECT_FALSE(Has(hybrid.usable, "AVX-512F"));  // fused off on the hybrid parts
}

TEST(ReportedExtensions, WideRegistersTheOperatingSystemDoesNotSaveAreNotUsable) {
    // XCR0 = x87 + SSE + AVX: the AVX-512 state is off.
    const auto avxOnly = Of("vm_epyc", 0x7);
    EXPECT_TRUE(Has(avxOnly.usable, "AVX2"));
    EXPECT_FALSE(Has(avxOnly.usable, "AVX-512F"));
    EXPECT_TRUE(Has(avxOnly.notEnabledByOs, "AVX-512F"));
    EXPECT_TRUE(Has(avxOnly.notEnabledByOs, "AVX-512VL"));

    // x87 + SSE only: no AVX either, while SSE4.2 and AES need nothing beyond SSE state.
    const auto sseOnly = Of("vm_epyc", 0x3);
    EXPECT_TRUE(Has(sseOnly.notEnabledByOs, "AVX"));
    EXPECT_TRUE(Has(sseOnly.notEnabledByOs, "FMA"));
    EXPECT_TRUE(Has(sseOnly.usable, "SSE4.2"));
    EXPECT_TRUE(Has(sseOnly.usable, "AES"));

    // Without OSXSAVE, XCR0 cannot be read at all: whatever value is passed counts as nothing.
    platform::CpuidCapture noOsxsave = CpuidFixture("vm_epyc");
    // Bit 27 of ECX in leaf 1 is OSXSAVE. The mask passed next, 0xE7, has the AVX bits set, so the
    // cleared bit alone must keep AVX out of the usable list.
    noOsxsave.leaves[{1, 0}].ecx &= ~(1u << 27);
    const auto none = platform::ReportedExtensions(platform::CpuidFromCapture(noOsxsave), 0xE7);
    EXPECT_TRUE(Has(none.notEnabledByOs, "AVX"));
    EXPECT_FALSE(Has(none.usable, "AVX"));
}

TEST(ReportedExtensions, TheWidestVectorsFollowWhatTheOperatingSystemSaves) {
    // The stress sweeps and the bandwidth loops both pick their width from this one decision.
    const struct {
        // Bits 0 to 2 are x87, SSE and AVX state, and bits 5 to 7 are the three parts of AVX-512
        // state: 0xE7 is 0x7 + 0xE0. Taking away each group in turn moves the same processor down
        // one vector width.
        std::uint64_t xcr0;
        platform::VectorWidth widest;
    } cases[] = {{0xE7, platform::VectorWidth::Avx512},
                 {0x7, platform::VectorWidth::Avx2},
                 {0x3, platform::VectorWidth::Sse2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xcr0);
        EXPECT_EQ(platform::WidestVectorWidth(Of("vm_epyc", c.xcr0)), c.widest);
    }
}

TEST(CpuidCapture, ParsesRegisterLinesAndSkipsTheRest) {
    const auto capture = platform::ParseCpuidCapture(
        "00000000.0: 0000000d 68747541 444d4163 69746e65\n"
        "# a comment\n"
        "8000001d.3: 1 2 3 4\n"
        "garbage: here\n"
        "xcr0 00000000000000e7\n");
    // Only the two register lines become leaves; the xcr0 line fills its own field, and the
    // comment and the garbage line are dropped without failing the parse.
    EXPECT_EQ(capture.leaves.size(), 2u);
    EXPECT_EQ(capture.xcr0, 0xE7u);
    const auto cpuid = platform::CpuidFromCapture(capture);
    // The columns are EAX, EBX, ECX, EDX, while the vendor text is read in the order EBX, EDX,
    // ECX, so a mix-up of columns would scramble the name.
    EXPECT_EQ(platform::VendorOf(cpuid), "AuthenticAMD");
    EXPECT_EQ(cpuid(0x8000001Du, 3).edx, 4u);
    EXPECT_EQ(cpuid(0x8000001Du, 4).eax, 0u);  // absent: zeros
}

}  // namespace
