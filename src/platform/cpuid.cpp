/*
 * Answers CPUID questions either from the running processor or from a captured text, both through
 * the same function type, so a parser cannot tell which it was given. In both cases a leaf that is
 * not available reads as four zeros. The vendor name is built on top of either source, while XCR0
 * is read separately because it takes another instruction.
 */
#include "platform/cpuid.h"

#include <cpuid.h>

#include <cstring>
#include <sstream>
#include <string>

namespace platform {
namespace {

// The top hexadecimal digit selects the leaf's range, and EAX of the range's first leaf gives the
// highest one in it: 0x8000001D is checked against leaf 0x80000000, leaf 7 against leaf 0.
bool WithinRange(const CpuidFunction& raw, std::uint32_t leaf) {
    const std::uint32_t base = leaf & 0xF0000000u;
    return leaf <= raw(base, 0).eax;
}

}  // namespace

CpuidFunction MachineCpuid() {
    const CpuidFunction raw = [](std::uint32_t leaf, std::uint32_t subleaf) {
        CpuidRegisters r;
        __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
        return r;
    };
    return [raw](std::uint32_t leaf, std::uint32_t subleaf) {
        return WithinRange(raw, leaf) ? raw(leaf, subleaf) : CpuidRegisters{};
    };
}

std::uint64_t MachineXcr0() {
    CpuidRegisters r;
    __cpuid_count(1, 0, r.eax, r.ebx, r.ecx, r.edx);
    if (!Bit(r.ecx, 27)) return 0;  // OSXSAVE: XGETBV would fault
    std::uint32_t low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (std::uint64_t{high} << 32) | low;
}

CpuidCapture ParseCpuidCapture(std::string_view text) {
    CpuidCapture capture;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string head;
        if (!(fields >> head)) continue;
        if (head == "xcr0") {
            fields >> std::hex >> capture.xcr0;
            continue;
        }
        // A register line starts with a head like "7.1:". The number conversion stops at the
        // colon, so the subleaf needs no trimming.
        const auto dot = head.find('.');
        if (dot == std::string::npos || head.back() != ':') continue;
        try {
            const auto leaf =
                static_cast<std::uint32_t>(std::stoul(head.substr(0, dot), nullptr, 16));
            const auto sub =
                static_cast<std::uint32_t>(std::stoul(head.substr(dot + 1), nullptr, 16));
            CpuidRegisters r;
            // All four registers must parse for the leaf to be stored; a later line for the same
            // leaf and subleaf replaces the earlier one.
            if (fields >> std::hex >> r.eax >> r.ebx >> r.ecx >> r.edx)
                capture.leaves[{leaf, sub}] = r;
        } catch (const std::exception&) {
            // A line that is not a register line is not part of the capture.
        }
    }
    return capture;
}

CpuidFunction CpuidFromCapture(CpuidCapture capture) {
    // The returned function owns the capture, so it can outlive the caller's copy.
    return [capture = std::move(capture)](std::uint32_t leaf, std::uint32_t subleaf) {
        const auto found = capture.leaves.find({leaf, subleaf});
        return found != capture.leaves.end() ? found->second : CpuidRegisters{};
    };
}

std::string VendorOf(const CpuidFunction& cpuid) {
    const CpuidRegisters r = cpuid(0, 0);
    // Twelve characters and a terminating zero, which the registers do not supply.
    char text[13] = {};
    std::memcpy(text, &r.ebx, 4);
    std::memcpy(text + 4, &r.edx, 4);
    std::memcpy(text + 8, &r.ecx, 4);
    return text;
}

}  // namespace platform
