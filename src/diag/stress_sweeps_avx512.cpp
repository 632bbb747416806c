// The stress sweeps with 512-bit AVX-512 registers (the foundation set only); called only where
// the processor has them and the operating system saves them.
#include <immintrin.h>

#include "diag/stress_sweep_paths.h"

// Only the foundation set is enabled, so an intrinsic from another AVX-512 subset would not
// compile in these functions.
#define STRESS_TARGET __attribute__((target("avx512f")))
#define STRESS_WRITE StressWriteAvx512
#define STRESS_VERIFY StressVerifyAvx512
#define STRESS_WRITE_VERIFY StressWriteVerifyAvx512

namespace {

using Vector = __m512i;
// Eight 64-bit elements fill 512 bits; aligned loads and streaming stores therefore need addresses
// that are multiples of 64.
constexpr std::size_t kLanes = 8;

STRESS_TARGET inline Vector Splat(std::uint64_t v) {
    return _mm512_set1_epi64(static_cast<long long>(v));
}
STRESS_TARGET inline Vector Load(const std::uint64_t* p) {
    return _mm512_load_si512(p);
}
STRESS_TARGET inline Vector LoadUnaligned(const std::uint64_t* p) {
    return _mm512_loadu_si512(p);
}
STRESS_TARGET inline void StoreUnaligned(std::uint64_t* p, Vector v) {
    _mm512_storeu_si512(p, v);
}
STRESS_TARGET inline void Stream(std::uint64_t* p, Vector v) {
    _mm512_stream_si512(reinterpret_cast<Vector*>(p), v);
}
// Each lane wraps modulo 2^64 without carrying into its neighbour, which matches the unsigned
// arithmetic of StressPattern::At.
STRESS_TARGET inline Vector Add(Vector a, Vector b) {
    return _mm512_add_epi64(a, b);
}
STRESS_TARGET inline Vector Xor(Vector a, Vector b) {
    return _mm512_xor_si512(a, b);
}
STRESS_TARGET inline Vector Or(Vector a, Vector b) {
    return _mm512_or_si512(a, b);
}
// The test sets one mask bit for each nonzero lane. A difference in lane 3 alone gives 0x08, and
// only eight zero lanes give 0.
STRESS_TARGET inline bool IsZero(Vector v) {
    return _mm512_test_epi64_mask(v, v) == 0;
}

}  // namespace

#include "diag/stress_vector_sweeps.inc"
