// The x87 unit's own transcendental instructions. Each function is one short instruction sequence
// and stays a real call wherever it is used, so that every occurrence in a workload costs a call.
#include "platform/x87.h"

namespace platform {

// FCOS and FSIN leave arguments beyond +-2^63 unchanged; every caller passes small arguments.
[[gnu::noinline]] long double X87Cos(long double x) {
    asm("fcos" : "+t"(x));
    return x;
}

[[gnu::noinline]] long double X87Sin(long double x) {
    asm("fsin" : "+t"(x));
    return x;
}

// e^x = 2^(x log2 e): split the power into n = round(x log2 e) and f = x log2 e - n in
// [-0.5, 0.5], take 2^f with F2XM1 (valid on [-1, 1]) and scale by 2^n with FSCALE.
// The sequence needs two stack slots beyond the argument, hence the clobbers.
[[gnu::noinline]] long double X87Exp(long double x) {
    asm("fldl2e\n\t"
        "fmulp\n\t"  // y = x log2 e
        "fld %%st(0)\n\t"
        "frndint\n\t"             // n, y
        "fxch\n\t"                // y, n
        "fsub %%st(1), %%st\n\t"  // f = y - n, n
        "f2xm1\n\t"
        "fld1\n\t"
        "faddp\n\t"   // 2^f, n
        "fscale\n\t"  // 2^f * 2^n, n
        "fstp %%st(1)"
        : "+t"(x)
        :
        : "st(1)", "st(2)");
    return x;
}

// ln x = ln 2 * log2 x.
[[gnu::noinline]] long double X87Ln(long double x) {
    asm("fldln2\n\t"
        "fxch\n\t"
        "fyl2x"
        : "+t"(x)
        :
        : "st(1)");
    return x;
}

std::uint16_t FpuControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetFpuControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

}  // namespace platform
