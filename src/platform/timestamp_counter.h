/*
 * Reads the time-stamp counter with RDTSC, which does not wait for earlier instructions to finish.
 */
#pragma once
#include <x86intrin.h>

#include <cstdint>

namespace platform {

inline std::uint64_t ReadTimeStampCounter() {
    return __rdtsc();
}

}  // namespace platform
