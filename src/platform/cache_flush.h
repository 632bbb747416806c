#pragma once
// Writing lines back from every cache level and dropping them, so that the next access to them
// goes to memory: CLFLUSHOPT where the processor has it (weakly ordered, so many flushes are in
// flight at once), else CLFLUSH. A processor may have neither.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/cpuid.h"

namespace platform {

enum class FlushInstruction { None, Clflush, Clflushopt };

struct CacheFlush {
    FlushInstruction instruction = FlushInstruction::None;
    unsigned lineBytes = 0;  // the line the instruction flushes; 0 with None

    bool Possible() const { return instruction != FlushInstruction::None && lineBytes != 0; }
};

// Leaf 1: EDX bit 19 (CLFSH) and the line size in EBX bits 8-15 (in 8-byte units); leaf 7: EBX
// bit 23 (CLFLUSHOPT).
CacheFlush CacheFlushOf(const CpuidFunction& cpuid);

// This processor's, read once; a test may put another in its place (nullopt: this machine's).
CacheFlush MachineCacheFlush();
void SetMachineCacheFlush(std::optional<CacheFlush> flush);

// The lines [start, start + bytes) lies in: the address of the first and how many.
struct LineSpan {
    std::uintptr_t first = 0;
    std::size_t count = 0;
};
LineSpan LinesOf(const volatile void* start, std::size_t bytes, unsigned lineBytes);

// Writes every line of the range back to memory and drops it from every cache level, and returns
// when that is done. False, with nothing done, where the processor has no flush instruction.
bool FlushFromCaches(const volatile void* start, std::size_t bytes);

// Test seam: called with each range FlushFromCaches flushes, from the flushing thread (nullptr:
// none).
using FlushWatch = void (*)(const volatile void* start, std::size_t bytes);
void SetFlushWatch(FlushWatch watch);

}  // namespace platform
