#pragma once
// The stress run's memory sweeps: write a pattern over elements and read it back, a vector at a
// time with the widest registers the processor and the operating system enable. The pattern may
// change from element to element, so that an element which answers for another one is caught too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Element i holds first + i * step (wrapping): a constant when step is 0, its own address when
// first is the address of element 0 and step is 8.
struct StressPattern {
    std::uint64_t first = 0;
    std::uint64_t step = 0;

    std::uint64_t At(std::size_t index) const { return first + step * index; }
};

// The width a sweep works at. Scalar is one volatile 64-bit store or load per element.
enum class StressPath { Scalar, Sse2, Avx2, Avx512 };

const char* StressPathName(StressPath path);

// The paths this machine can run, narrowest first (Scalar and SSE2 always).
std::vector<StressPath> UsableStressPaths();
StressPath WidestStressPath();

// Called for each element that does not hold its value, in ascending order, with the value read.
using StressMismatchSink = std::function<void(std::size_t index, std::uint64_t found)>;

// Elements must be 8-byte aligned; any count. Vector paths write with streaming stores (the
// region is far larger than the caches, so reading lines in only to overwrite them is wasted
// traffic) and fence them before returning.
void StressWrite(StressPath path, std::uint64_t* elements, std::size_t count,
                 StressPattern pattern);

// Compares a vector at a time; only a vector that differs is looked at element by element. Returns
// the number of elements that did not hold their value; the sink gets each of them with the value
// this read found.
std::uint64_t StressVerify(StressPath path, const std::uint64_t* elements, std::size_t count,
                           StressPattern pattern, const StressMismatchSink& found);

// Writes one range while verifying another in the same loop (they must not overlap): the loads
// and the streaming stores are in flight together, as in a copy, where a write pass followed by a
// read pass keeps the memory's read and write paths busy only in turn. Returns and reports what
// StressVerify would for readFrom.
std::uint64_t StressWriteVerify(StressPath path, std::uint64_t* writeTo, StressPattern writePattern,
                                const std::uint64_t* readFrom, StressPattern readPattern,
                                std::size_t count, const StressMismatchSink& found);
