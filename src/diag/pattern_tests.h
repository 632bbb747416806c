#pragma once
// The cache and memory pattern tests of the diagnostic. Each shows its progress in its own result
// panel and returns the errors it found in this call (always 0 for the write tests), the last
// step's and last pass's included.
#include <cstdint>

std::int64_t DiagL1DataWrite(std::int32_t Size, std::int32_t Load);
std::int64_t DiagL1DataRead(std::int32_t Size, std::int32_t Load);
std::int64_t DiagL2Write(std::int32_t Size, std::int32_t Load);
std::int64_t DiagL2Read(std::int32_t Size, std::int32_t Load);
std::int64_t DiagRamWrite(std::int32_t Speed);
std::int64_t DiagRamRead(std::int32_t Speed);
