/*
 * Each instruction set offers the same three operations: write a pattern, verify it, or write one
 * range while verifying another. The vector functions take a whole range from its element 0,
 * whereas the scalar write and verify take a begin and an end, so a caller can hand them just a
 * part. Mismatches are both counted in the return value and passed to the sink, and pattern
 * indices count from the pointer given.
 */
#pragma once
// The stress sweeps of each instruction set, and the element-by-element walk they share for the
// ends of a range that do not fill a vector. Only stress_sweeps.cpp dispatches to them.
#include "diag/stress_sweeps.h"

// Elements [begin, end): one volatile store or load each.
void StressWriteScalar(std::uint64_t* elements, std::size_t begin, std::size_t end,
                       StressPattern pattern);
// Indices given to the pattern and the sink count from elements, not from begin: with begin 5, a
// wrong value in elements[7] is reported as 7, not 2.
std::uint64_t StressVerifyScalar(const std::uint64_t* elements, std::size_t begin, std::size_t end,
                                 StressPattern pattern, const StressMismatchSink& found);
// Both patterns start at index 0 of their own range, so a caller working inside a larger region
// rebases them first. For an address pattern, the chunk at element 131072 needs a first value
// 1048576 higher.
std::uint64_t StressWriteVerifyScalar(std::uint64_t* writeTo, StressPattern writePattern,
                                      const std::uint64_t* readFrom, StressPattern readPattern,
                                      std::size_t count, const StressMismatchSink& found);

void StressWriteSse2(std::uint64_t* elements, std::size_t count, StressPattern pattern);
std::uint64_t StressVerifySse2(const std::uint64_t* elements, std::size_t count,
                               StressPattern pattern, const StressMismatchSink& found);
void StressWriteAvx2(std::uint64_t* elements, std::size_t count, StressPattern pattern);
std::uint64_t StressVerifyAvx2(const std::uint64_t* elements, std::size_t count,
                               StressPattern pattern, const StressMismatchSink& found);
// Executing this where AVX-512 is not enabled raises an illegal instruction fault, so the path has
// to come from UsableStressPaths.
void StressWriteAvx512(std::uint64_t* elements, std::size_t count, StressPattern pattern);
std::uint64_t StressVerifyAvx512(const std::uint64_t* elements, std::size_t count,
                                 StressPattern pattern, const StressMismatchSink& found);
std::uint64_t StressWriteVerifySse2(std::uint64_t* writeTo, StressPattern writePattern,
                                    const std::uint64_t* readFrom, StressPattern readPattern,
                                    std::size_t count, const StressMismatchSink& found);
std::uint64_t StressWriteVerifyAvx2(std::uint64_t* writeTo, StressPattern writePattern,
                                    const std::uint64_t* readFrom, StressPattern readPattern,
                                    std::size_t count, const StressMismatchSink& found);
std::uint64_t StressWriteVerifyAvx512(std::uint64_t* writeTo, StressPattern writePattern,
                                      const std::uint64_t* readFrom, StressPattern readPattern,
                                      std::size_t count, const StressMismatchSink& found);
