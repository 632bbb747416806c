#pragma once
// The instruction-set extensions the processor reports, checked against the register state the
// operating system saves (XCR0): an extension whose registers the OS does not enable cannot run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cpuid.h"

namespace platform {

struct IsaExtensions {
    std::vector<std::string> usable;          // reported and enabled, in the order of the table
    std::vector<std::string> notEnabledByOs;  // reported, but their registers are not enabled
};

IsaExtensions ReportedExtensions(const CpuidFunction& cpuid, std::uint64_t xcr0);

}  // namespace platform
