// The stress sweeps with 256-bit AVX2 registers; called only where the processor has them and
// the operating system saves them.
#include <immintrin.h>

#include "diag/stress_sweep_paths.h"

// The attribute enables AVX2 for single functions, so the rest of the program can be built for a
// lower baseline. The helpers carry it too, since the intrinsics cannot be inlined into a function
// without that target.
#define STRESS_TARGET __attribute__((target("avx2")))
#define STRESS_WRITE StressWriteAvx2
#define STRESS_VERIFY StressVerifyAvx2
#define STRESS_WRITE_VERIFY StressWriteVerifyAvx2

namespace {

using Vector = __m256i;
constexpr std::size_t kLanes = 4;

STRESS_TARGET inline Vector Splat(std::uint64_t v) {
    return _mm256_set1_epi64x(static_cast<long long>(v));
}
// Needs a 32-byte aligned address and faults otherwise; LoadUnaligned accepts any.
STRESS_TARGET inline Vector Load(const std::uint64_t* p) {
    return _mm256_load_si256(reinterpret_cast<const Vector*>(p));
}
STRESS_TARGET inline Vector LoadUnaligned(const std::uint64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const Vector*>(p));
}
STRESS_TARGET inline void StoreUnaligned(std::uint64_t* p, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<Vector*>(p), v);
}
// Also needs 32-byte alignment. The store bypasses the caches and is weakly ordered, so a fence
// must follow before others rely on it.
STRESS_TARGET inline void Stream(std::uint64_t* p, Vector v) {
    _mm256_stream_si256(reinterpret_cast<Vector*>(p), v);
}
STRESS_TARGET inline Vector Add(Vector a, Vector b) {
    return _mm256_add_epi64(a, b);
}
STRESS_TARGET inline Vector Xor(Vector a, Vector b) {
    return _mm256_xor_si256(a, b);
}
STRESS_TARGET inline Vector Or(Vector a, Vector b) {
    return _mm256_or_si256(a, b);
}
STRESS_TARGET inline bool IsZero(Vector v) {
    return _mm256_testz_si256(v, v) != 0;
}

}  // namespace

#include "diag/stress_vector_sweeps.inc"
