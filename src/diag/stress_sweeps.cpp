/*
 * Works out which sweep widths the machine can run and forwards each write, verify or combined
 * call to the implementation for the path it is given. The scalar path is implemented here as
 * plain loops over volatile elements, while the vector paths live in their own translation units.
 * The dispatchers do not check that the machine supports the path, so callers take it from
 * UsableStressPaths or WidestStressPath. The only state kept is the cached widest path.
 */
#include "diag/stress_sweeps.h"

#include <algorithm>

#include "diag/stress_sweep_paths.h"
#include "platform/vector_width.h"

void StressWriteScalar(std::uint64_t* elements, std::size_t begin, std::size_t end,
                       StressPattern pattern) {
    // Volatile makes the compiler perform each store singly, in order, and keeps it from merging
    // them into vector stores or dropping them.
    volatile std::uint64_t* e = elements;
    for (std::size_t i = begin; i < end; ++i) e[i] = pattern.At(i);
}

std::uint64_t StressVerifyScalar(const std::uint64_t* elements, std::size_t begin, std::size_t end,
                                 StressPattern pattern, const StressMismatchSink& found) {
    const volatile std::uint64_t* e = elements;
    std::uint64_t mismatches = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // The element is loaded once, and that one value is both compared and reported. Failing
        // memory could give a different answer to a second load, and the sink would then receive a
        // value that was never judged wrong.
        const std::uint64_t value = e[i];
        if (value != pattern.At(i)) [[unlikely]] {
            ++mismatches;
            found(i, value);
        }
    }
    return mismatches;
}

std::uint64_t StressWriteVerifyScalar(std::uint64_t* writeTo, StressPattern writePattern,
                                      const std::uint64_t* readFrom, StressPattern readPattern,
                                      std::size_t count, const StressMismatchSink& found) {
    volatile std::uint64_t* out = writeTo;
    const volatile std::uint64_t* in = readFrom;
    std::uint64_t mismatches = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The store and the load of one step share the index i but touch separate ranges, so each
        // pattern's first value must belong to element 0 of its own range.
        out[i] = writePattern.At(i);
        const std::uint64_t value = in[i];
        if (value != readPattern.At(i)) [[unlikely]] {
            ++mismatches;
            found(i, value);
        }
    }
    return mismatches;
}

const char* StressPathName(StressPath path) {
    switch (path) {
        case StressPath::Scalar:
            return "scalar";
        case StressPath::Sse2:
            return "SSE2";
        case StressPath::Avx2:
            return "AVX2";
        case StressPath::Avx512:
            return "AVX-512";
    }
    return "";
}

std::vector<StressPath> UsableStressPaths() {
    const platform::VectorWidth widest = platform::MachineWidestVectorWidth();
    std::vector<StressPath> paths{StressPath::Scalar, StressPath::Sse2};
    // Testing for anything but Sse2 gives an AVX-512 machine the AVX2 path too: a widest width of
    // Avx512 yields four paths, Avx2 three and Sse2 two.
    if (widest != platform::VectorWidth::Sse2) paths.push_back(StressPath::Avx2);
    if (widest == platform::VectorWidth::Avx512) paths.push_back(StressPath::Avx512);
    return paths;
}

// Relies on UsableStressPaths listing the widest path last and never being empty. The static is
// initialised once, even when several threads make the first call together.
StressPath WidestStressPath() {
    static const StressPath widest = UsableStressPaths().back();
    return widest;
}

// The scalar walk gets 0 and count as its bounds, which makes it cover the same elements as the
// vector paths.
void StressWrite(StressPath path, std::uint64_t* elements, std::size_t count,
                 StressPattern pattern) {
    switch (path) {
        case StressPath::Scalar:
            return StressWriteScalar(elements, 0, count, pattern);
        case StressPath::Sse2:
            return StressWriteSse2(elements, count, pattern);
        case StressPath::Avx2:
            return StressWriteAvx2(elements, count, pattern);
        case StressPath::Avx512:
            return StressWriteAvx512(elements, count, pattern);
    }
}

std::uint64_t StressVerify(StressPath path, const std::uint64_t* elements, std::size_t count,
                           StressPattern pattern, const StressMismatchSink& found) {
    switch (path) {
        case StressPath::Scalar:
            return StressVerifyScalar(elements, 0, count, pattern, found);
        case StressPath::Sse2:
            return StressVerifySse2(elements, count, pattern, found);
        case StressPath::Avx2:
            return StressVerifyAvx2(elements, count, pattern, found);
        case StressPath::Avx512:
            return StressVerifyAvx512(elements, count, pattern, found);
    }
    return 0;
}

// One count serves both ranges, so spans of unequal length need a further call for the rest. With
// 131072 elements to write and 65536 to read, WriteAndVerify passes 65536 here and writes the
// other 65536 through StressWrite.
std::uint64_t StressWriteVerify(StressPath path, std::uint64_t* writeTo, StressPattern writePattern,
                                const std::uint64_t* readFrom, StressPattern readPattern,
                                std::size_t count, const StressMismatchSink& found) {
    switch (path) {
        case StressPath::Scalar:
            return StressWriteVerifyScalar(writeTo, writePattern, readFrom, readPattern, count,
                                           found);
        case StressPath::Sse2:
            return StressWriteVerifySse2(writeTo, writePattern, readFrom, readPattern, count,
                                         found);
        case StressPath::Avx2:
            return StressWriteVerifyAvx2(writeTo, writePattern, readFrom, readPattern, count,
                                         found);
        case StressPath::Avx512:
            return StressWriteVerifyAvx512(writeTo, writePattern, readFrom, readPattern, count,
                                           found);
    }
    return 0;
}
