#pragma once
// The processor's identification instruction, behind a function so that parsers run on captures.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

struct CpuidRegisters {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// Answers one (leaf, subleaf) question. Leaves beyond the processor's highest read as zeros, so
// that a parser never mistakes another leaf's answer for the one it asked.
using CpuidFunction = std::function<CpuidRegisters(std::uint32_t leaf, std::uint32_t subleaf)>;

CpuidFunction MachineCpuid();
std::uint64_t MachineXcr0();  // XGETBV(0); zero when the OS has not enabled XSAVE

// A captured machine: lines "leaf.subleaf: eax ebx ecx edx" (hex) and "xcr0 value" (hex).
struct CpuidCapture {
    std::map<std::pair<std::uint32_t, std::uint32_t>, CpuidRegisters> leaves;
    std::uint64_t xcr0 = 0;
};
CpuidCapture ParseCpuidCapture(std::string_view text);
CpuidFunction CpuidFromCapture(CpuidCapture capture);

// "GenuineIntel", "AuthenticAMD", ...: leaf 0's EBX, EDX, ECX.
std::string VendorOf(const CpuidFunction& cpuid);

inline bool Bit(std::uint32_t word, unsigned bit) {
    return ((word >> bit) & 1u) != 0;
}
inline std::uint32_t Bits(std::uint32_t word, unsigned low, unsigned high) {
    return (word >> low) & ((high - low >= 31) ? 0xFFFFFFFFu : ((1u << (high - low + 1)) - 1u));
}

}  // namespace platform
