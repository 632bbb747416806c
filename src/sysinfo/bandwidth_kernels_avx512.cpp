// The bandwidth loops with 512-bit AVX-512 registers; called only where the processor has them
// and the operating system saves them.
#include <immintrin.h>

#include "sysinfo/bandwidth_kernels.h"

#define KERNEL_TARGET __attribute__((target("avx512f")))
#define KERNEL_READ ReadAvx512
#define KERNEL_WRITE WriteAvx512
#define KERNEL_COPY CopyAvx512

namespace {
using Vector = __m512i;
KERNEL_TARGET inline Vector Zero() {
    return _mm512_setzero_si512();
}
KERNEL_TARGET inline Vector Splat(std::uint64_t v) {
    return _mm512_set1_epi64(static_cast<long long>(v));
}
KERNEL_TARGET inline Vector Load(const Vector* p) {
    return _mm512_load_si512(p);
}
KERNEL_TARGET inline void Store(Vector* p, Vector v) {
    _mm512_store_si512(p, v);
}
KERNEL_TARGET inline void Stream(Vector* p, Vector v) {
    _mm512_stream_si512(p, v);
}
KERNEL_TARGET inline void Fence() {
    _mm_sfence();
}
KERNEL_TARGET inline Vector Add(Vector a, Vector b) {
    return _mm512_add_epi64(a, b);
}
// Through memory: GCC 12's _mm512_reduce_add_epi64 warns of an undefined operand in its header.
KERNEL_TARGET inline std::uint64_t Sum(Vector v) {
    alignas(64) std::uint64_t lanes[8];
    _mm512_store_si512(lanes, v);
    std::uint64_t sum = 0;
    for (const std::uint64_t lane : lanes) sum += lane;
    return sum;
}
}  // namespace

#include "sysinfo/bandwidth_kernels.inc"
