#pragma once
// Register barriers that keep a kernel's discarded values alive without adding memory traffic.
//
// After KeepAlive(v) the compiler must assume that v was read and may have changed, so the steps
// that produced v cannot be removed or computed at build time, and the steps that follow cannot be
// hoisted above it or merged with earlier ones. The barrier emits no instruction: the value stays
// where the computation keeps it (a general register, the top of the x87 stack, an SSE register).
// Like any such barrier it protects the stored lvalue, not the expression that produced it.
#include <type_traits>

template <class T>
requires(std::is_integral_v<T> || std::is_pointer_v<T>) inline void KeepAlive(T& value) {
    asm volatile("" : "+r"(value));
}

// Extended values live on the x87 stack; "t" is its top, the only class an x87 output may name.
inline void KeepAlive(long double& value) {
    asm volatile("" : "+t"(value));
}

inline void KeepAlive(double& value) {
    asm volatile("" : "+x"(value));
}

// Objects that the workload keeps in memory (short strings, records): the barrier reads and
// rewrites them there, so every store that built them happens and no later load is forwarded.
template <class T>
requires(!std::is_arithmetic_v<T> && !std::is_pointer_v<T>) inline void KeepAlive(T& object) {
    asm volatile("" : "+m"(object));
}
