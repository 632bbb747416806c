#pragma once
// The stress run's memory sweeps: the diagnostic's write and read-back walk (groups of 16
// elements, highest first, one volatile 64-bit store or load each) with a pattern that may change
// from element to element, so that an element which answers for another one is caught too.
#include <cstddef>
#include <cstdint>
#include <functional>

// Element i holds first + i * step (wrapping): a constant when step is 0, its own address when
// first is the address of element 0 and step is 8.
struct StressPattern {
    std::uint64_t first = 0;
    std::uint64_t step = 0;

    std::uint64_t At(std::size_t index) const { return first + step * index; }
};

// Elements a sweep takes at a time.
inline constexpr std::size_t kStressGroupElements = 16;

// count is a multiple of kStressGroupElements.
void StressWrite(volatile std::uint64_t* elements, std::size_t count, StressPattern pattern);

// The number of elements that do not hold their pattern value.
std::uint64_t StressCountMismatches(const volatile std::uint64_t* elements, std::size_t count,
                                    StressPattern pattern);

// Calls found(index, value) for every element that does not hold its value, in ascending order.
void StressLocateMismatches(const volatile std::uint64_t* elements, std::size_t count,
                            StressPattern pattern,
                            const std::function<void(std::size_t, std::uint64_t)>& found);
