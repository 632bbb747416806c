#pragma once
// The shared work area: 2,097,153 signed 64-bit elements (16 MiB and one element), zero at process
// start. Each user writes what it needs before it reads.
//
// Most users see plain 64-bit elements (the sort workload with ordinary accesses, the diagnostic
// with volatile ones). The memory read pass and the memory write figure also reach each element's
// 32-bit halves, with relaxed atomic operations, because several threads run the read pass over the
// same elements at once. The array stays an array of int64_t; the halves are reached through GCC's
// __atomic builtins on a [[gnu::may_alias]] 32-bit type. GCC exempts may_alias accesses from
// type-based aliasing (they may alias an object of any type), so the 32-bit view of an int64_t is
// defined in the dialect we build with, and the builtins make concurrent passes race-free. x86-64
// is little-endian: an element's low half sits at the element's own address, its high half 4 bytes
// on.
#include <bit>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t WorkBufferLength = 2097153;

// Page-aligned so that its pages, committed once at start-up, are its own.
alignas(4096) extern std::int64_t WorkBuffer[WorkBufferLength];

namespace work_buffer {

static_assert(std::endian::native == std::endian::little, "the low half must sit at the element");

using Half [[gnu::may_alias]] = std::int32_t;

inline std::int32_t LoadLowHalf(const std::int64_t* element) {
    return __atomic_load_n(reinterpret_cast<const Half*>(element), __ATOMIC_RELAXED);
}

// The element as two 32-bit stores, low half first.
inline void StoreHalves(std::int64_t* element, std::int32_t low, std::int32_t high) {
    Half* halves = reinterpret_cast<Half*>(element);
    __atomic_store_n(&halves[0], low, __ATOMIC_RELAXED);
    __atomic_store_n(&halves[1], high, __ATOMIC_RELAXED);
}

inline void StoreElement(std::int64_t* element, std::int64_t value) {
    __atomic_store_n(element, value, __ATOMIC_RELAXED);
}

}  // namespace work_buffer
