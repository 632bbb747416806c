#pragma once
#include <cstdint>
#include <x86intrin.h>

namespace platform {

inline std::uint64_t ReadTimeStampCounter() { return __rdtsc(); }

}  // namespace platform
