#pragma once
// Extended-precision functions computed on the x87 unit itself, one instruction sequence per call.
#include <cstdint>

namespace platform {

long double X87Cos(long double x);  // FCOS
long double X87Sin(long double x);  // FSIN
long double X87Exp(long double x);  // F2XM1 with FSCALE
long double X87Ln(long double x);   // FYL2X

inline constexpr std::uint16_t DefaultFpuControlWord = 0x037F;  // 64-bit significand, nearest
std::uint16_t FpuControlWord();
void SetFpuControlWord(std::uint16_t word);

}  // namespace platform
