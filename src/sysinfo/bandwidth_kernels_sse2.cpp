// The bandwidth loops with 128-bit SSE2 registers, which every x86-64 processor has.
#include <immintrin.h>

#include "sysinfo/bandwidth_kernels.h"

#define KERNEL_TARGET
#define KERNEL_READ ReadSse2
#define KERNEL_WRITE WriteSse2
#define KERNEL_COPY CopySse2

namespace {
using Vector = __m128i;
inline Vector Zero() {
    return _mm_setzero_si128();
}
// The intrinsic takes a signed value; the cast keeps all 64 bits as they are.
inline Vector Splat(std::uint64_t v) {
    return _mm_set1_epi64x(static_cast<long long>(v));
}
inline Vector Load(const Vector* p) {
    return _mm_load_si128(p);
}
inline void Store(Vector* p, Vector v) {
    _mm_store_si128(p, v);
}
// Like the aligned load and store, this needs a 16-byte aligned address.
inline void Stream(Vector* p, Vector v) {
    _mm_stream_si128(p, v);
}
inline void Fence() {
    _mm_sfence();
}
inline Vector Add(Vector a, Vector b) {
    return _mm_add_epi64(a, b);
}
// Only the low lane can be moved out directly, so the unpack first copies the high lane down:
// lanes 5 and 7 give 5 + 7 = 12.
inline std::uint64_t Sum(Vector v) {
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(v)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
}
}  // namespace

#include "sysinfo/bandwidth_kernels.inc"
