// The stress sweeps with 128-bit SSE2 registers, which every x86-64 processor has.
#include <emmintrin.h>

#include "diag/stress_sweep_paths.h"

#define STRESS_TARGET __attribute__((target("sse2")))
#define STRESS_WRITE StressWriteSse2
#define STRESS_VERIFY StressVerifySse2
#define STRESS_WRITE_VERIFY StressWriteVerifySse2

namespace {

using Vector = __m128i;
// Two 64-bit elements fill 128 bits, so the aligned load and the streaming store need 16-byte
// aligned addresses.
constexpr std::size_t kLanes = 2;

// The intrinsic takes a signed value, but the cast keeps the bits: ~0 becomes -1, which is still
// all ones in both lanes.
STRESS_TARGET inline Vector Splat(std::uint64_t v) {
    return _mm_set1_epi64x(static_cast<long long>(v));
}
STRESS_TARGET inline Vector Load(const std::uint64_t* p) {
    return _mm_load_si128(reinterpret_cast<const Vector*>(p));
}
STRESS_TARGET inline Vector LoadUnaligned(const std::uint64_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const Vector*>(p));
}
STRESS_TARGET inline void StoreUnaligned(std::uint64_t* p, Vector v) {
    _mm_storeu_si128(reinterpret_cast<Vector*>(p), v);
}
STRESS_TARGET inline void Stream(std::uint64_t* p, Vector v) {
    _mm_stream_si128(reinterpret_cast<Vector*>(p), v);
}
STRESS_TARGET inline Vector Add(Vector a, Vector b) {
    return _mm_add_epi64(a, b);
}
STRESS_TARGET inline Vector Xor(Vector a, Vector b) {
    return _mm_xor_si128(a, b);
}
STRESS_TARGET inline Vector Or(Vector a, Vector b) {
    return _mm_or_si128(a, b);
}
// SSE2 has no whole-register zero test, so each byte is compared with zero and the 16 results are
// gathered into a mask. All zero gives 0xFFFF; a nonzero lowest byte alone gives 0xFFFE.
STRESS_TARGET inline bool IsZero(Vector v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
}

}  // namespace

#include "diag/stress_vector_sweeps.inc"
