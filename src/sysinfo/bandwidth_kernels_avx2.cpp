// The bandwidth loops with 256-bit AVX2 registers; called only where the processor has them and
// the operating system saves them.
#include <immintrin.h>

#include "sysinfo/bandwidth_kernels.h"

// Enables AVX2 for the marked functions alone, so the rest of this translation unit keeps the
// build's baseline instruction set.
#define KERNEL_TARGET __attribute__((target("avx2")))
// These names must be defined before the include at the end of the file.
#define KERNEL_READ ReadAvx2
#define KERNEL_WRITE WriteAvx2
#define KERNEL_COPY CopyAvx2

namespace {
using Vector = __m256i;
KERNEL_TARGET inline Vector Zero() {
    return _mm256_setzero_si256();
}
KERNEL_TARGET inline Vector Splat(std::uint64_t v) {
    return _mm256_set1_epi64x(static_cast<long long>(v));
}
// The aligned load faults on an address that is not a multiple of 32.
KERNEL_TARGET inline Vector Load(const Vector* p) {
    return _mm256_load_si256(p);
}
KERNEL_TARGET inline void Store(Vector* p, Vector v) {
    _mm256_store_si256(p, v);
}
KERNEL_TARGET inline void Stream(Vector* p, Vector v) {
    _mm256_stream_si256(p, v);
}
// Streamed stores are weakly ordered; the fence makes them visible before any later store.
KERNEL_TARGET inline void Fence() {
    _mm_sfence();
}
KERNEL_TARGET inline Vector Add(Vector a, Vector b) {
    return _mm256_add_epi64(a, b);
}
// Adds the four lanes modulo 2^64: lanes 1, 2, 3 and 4 give 10.
KERNEL_TARGET inline std::uint64_t Sum(Vector v) {
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<Vector*>(lanes), v);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}
}  // namespace

#include "sysinfo/bandwidth_kernels.inc"
