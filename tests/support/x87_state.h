#pragma once
// The x87 unit's state as a test sees it, read with the instructions themselves.
#include <cstdint>

inline std::uint16_t X87ControlWordNow() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// 0xFFFF when the register stack is empty (no MMX state left behind).
inline std::uint16_t X87TagWordNow() {
    std::uint16_t environment[14] = {};  // 28-byte layout: control, status, tag, each in 32 bits
    asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment));
    return environment[4];
}

// Work that needs the full 64-bit significand under round-to-nearest: 1/3 rounds up in its last
// bit, and 2^-63 survives being added to 1 only at 64 bits.
inline bool ExtendedPrecisionIsExact() {
    volatile long double one = 1.0L, three = 3.0L, tiny = 0x1p-63L;
    return one / three == 0xA.AAAAAAAAAAAAAABp-5L && (one + tiny) - one == 0x1p-63L;
}
