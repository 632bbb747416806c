/*
 * Sorts the instruction-set extensions the processor reports into those that can be used and those
 * whose registers the operating system has not enabled. A table ties each extension to one CPUID
 * bit and to the register state it needs. ReportedExtensions reads the CPUID leaves once, then
 * walks the table, testing first the bit and then the state against XCR0. An extension whose bit
 * is clear appears in neither list.
 */
#include "platform/isa_extensions.h"

namespace platform {
namespace {

// The CPUID output registers the table refers to: L1 is leaf 1, L7 leaf 7 subleaf 0, L7s1 leaf 7
// subleaf 1, and E1 the extended leaf 0x80000001. A new enumerator also needs a case in the word
// lambda below, or its extensions read as absent.
enum class Word { L1Edx, L1Ecx, L7Ebx, L7Ecx, L7Edx, L7s1Eax, E1Edx, E1Ecx };
// The register state an extension needs from XCR0.
enum class State { Legacy, Avx, Avx512, Amx };

// One row: the extension counts as reported when this bit, 0 to 31, of the word is set.
struct Extension {
    const char* name;
    Word word;
    unsigned bit;
    State state;
};

// The order of the rows is the order of the names in both result lists. GFNI asks for no wide
// state although its neighbours do, because it also has an SSE encoding that runs without AVX.
constexpr Extension Table[] = {
    {"MMX", Word::L1Edx, 23, State::Legacy},
    {"3DNow!", Word::E1Edx, 31, State::Legacy},
    {"3DNow!+", Word::E1Edx, 30, State::Legacy},
    {"SSE", Word::L1Edx, 25, State::Legacy},
    {"SSE2", Word::L1Edx, 26, State::Legacy},
    {"SSE3", Word::L1Ecx, 0, State::Legacy},
    {"SSSE3", Word::L1Ecx, 9, State::Legacy},
    {"SSE4.1", Word::L1Ecx, 19, State::Legacy},
    {"SSE4.2", Word::L1Ecx, 20, State::Legacy},
    {"SSE4a", Word::E1Ecx, 6, State::Legacy},
    {"POPCNT", Word::L1Ecx, 23, State::Legacy},
    {"AES", Word::L1Ecx, 25, State::Legacy},
    {"PCLMULQDQ", Word::L1Ecx, 1, State::Legacy},
    {"SHA", Word::L7Ebx, 29, State::Legacy},
    {"RDRAND", Word::L1Ecx, 30, State::Legacy},
    {"RDSEED", Word::L7Ebx, 18, State::Legacy},
    {"MOVBE", Word::L1Ecx, 22, State::Legacy},
    {"BMI1", Word::L7Ebx, 3, State::Legacy},
    {"BMI2", Word::L7Ebx, 8, State::Legacy},
    {"ADX", Word::L7Ebx, 19, State::Legacy},
    {"AVX", Word::L1Ecx, 28, State::Avx},
    {"F16C", Word::L1Ecx, 29, State::Avx},
    {"FMA", Word::L1Ecx, 12, State::Avx},
    {"FMA4", Word::E1Ecx, 16, State::Avx},
    {"AVX2", Word::L7Ebx, 5, State::Avx},
    {"AVX-VNNI", Word::L7s1Eax, 4, State::Avx},
    {"VAES", Word::L7Ecx, 9, State::Avx},
    {"VPCLMULQDQ", Word::L7Ecx, 10, State::Avx},
    {"GFNI", Word::L7Ecx, 8, State::Legacy},
    {"AVX-512F", Word::L7Ebx, 16, State::Avx512},
    {"AVX-512CD", Word::L7Ebx, 28, State::Avx512},
    {"AVX-512DQ", Word::L7Ebx, 17, State::Avx512},
    {"AVX-512BW", Word::L7Ebx, 30, State::Avx512},
    {"AVX-512VL", Word::L7Ebx, 31, State::Avx512},
    {"AVX-512IFMA", Word::L7Ebx, 21, State::Avx512},
    {"AVX-512VBMI", Word::L7Ecx, 1, State::Avx512},
    {"AVX-512VBMI2", Word::L7Ecx, 6, State::Avx512},
    {"AVX-512VNNI", Word::L7Ecx, 11, State::Avx512},
    {"AVX-512BITALG", Word::L7Ecx, 12, State::Avx512},
    {"AVX-512VPOPCNTDQ", Word::L7Ecx, 14, State::Avx512},
    {"AVX-512BF16", Word::L7s1Eax, 5, State::Avx512},
    {"AVX-512FP16", Word::L7Edx, 23, State::Avx512},
    {"AVX-512VP2INTERSECT", Word::L7Edx, 8, State::Avx512},
    {"AMX-TILE", Word::L7Edx, 24, State::Amx},
    {"AMX-INT8", Word::L7Edx, 25, State::Amx},
    {"AMX-BF16", Word::L7Edx, 22, State::Amx},
};

// XCR0 bits: 1 SSE, 2 AVX upper halves; 5-7 opmask and the AVX-512 upper registers; 17-18 tiles.
constexpr std::uint64_t AvxState = 0x6, Avx512State = 0xE6, AmxState = 0x60006;

}  // namespace

IsaExtensions ReportedExtensions(const CpuidFunction& cpuid, std::uint64_t xcr0) {
    const CpuidRegisters leaf1 = cpuid(1, 0);
    // Leaf 0's EAX is the highest basic leaf. The check matters for a source that does not zero
    // missing leaves itself, as Intel processors answer a basic leaf beyond the highest with the
    // data of another one.
    const bool hasLeaf7 = cpuid(0, 0).eax >= 7;
    const CpuidRegisters leaf7 = hasLeaf7 ? cpuid(7, 0) : CpuidRegisters{};
    // EAX of leaf 7 subleaf 0 is the highest subleaf, so subleaf 1 is asked for only when it
    // exists.
    const CpuidRegisters leaf7s1 = hasLeaf7 && leaf7.eax >= 1 ? cpuid(7, 1) : CpuidRegisters{};
    const CpuidRegisters ext1 =
        cpuid(0x80000000u, 0).eax >= 0x80000001u ? cpuid(0x80000001u, 0) : CpuidRegisters{};
    // Without OSXSAVE there is no XCR0 to read and no wide register is enabled.
    const std::uint64_t enabled = Bit(leaf1.ecx, 27) ? xcr0 : 0;

    auto word = [&](Word w) {
        switch (w) {
            case Word::L1Edx:
                return leaf1.edx;
            case Word::L1Ecx:
                return leaf1.ecx;
            case Word::L7Ebx:
                return leaf7.ebx;
            case Word::L7Ecx:
                return leaf7.ecx;
            case Word::L7Edx:
                return leaf7.edx;
            case Word::L7s1Eax:
                return leaf7s1.eax;
            case Word::E1Edx:
                return ext1.edx;
            case Word::E1Ecx:
                return ext1.ecx;
        }
        // Reached only for a value outside the enumeration. It has to be unsigned like the
        // registers, since all returns of the lambda must deduce the same type.
        return 0u;
    };
    // Every needed bit must be set, not just some. With XCR0 at 0x7, AVX needs 0x6 and passes,
    // while AVX-512 needs 0xE6, finds only 0x6 and fails. Legacy needs nothing and therefore
    // passes even when XCR0 counts as 0.
    auto osEnabled = [&](State s) {
        const std::uint64_t need = s == State::Avx      ? AvxState
                                   : s == State::Avx512 ? Avx512State
                                   : s == State::Amx    ? AmxState
                                                        : 0;
        return (enabled & need) == need;
    };
    // 3DNow! and SSE4a are reported only in the extended leaf 0x80000001.
    IsaExtensions result;
    // The bit is tested first, so the second list holds only what the processor has and the system
    // withholds.
    for (const Extension& e : Table) {
        if (!Bit(word(e.word), e.bit)) continue;
        (osEnabled(e.state) ? result.usable : result.notEnabledByOs).push_back(e.name);
    }
    return result;
}

}  // namespace platform
