/*
 * Declares a read, a write and a copy pass for each of three register widths, with matching
 * parameters so that a caller can switch on the width alone.
 */
#pragma once
// The bandwidth loops of each instruction set; only bandwidth_curve.cpp dispatches to them.
#include <cstdint>

namespace sysinfo::kernels {

std::uint64_t ReadSse2(const void* block, std::uint64_t bytes);
// The streaming flag selects stores that bypass the caches; plain stores otherwise.
void WriteSse2(void* block, std::uint64_t bytes, std::uint64_t value, bool streaming);
void CopySse2(void* to, const void* from, std::uint64_t bytes, bool streaming);

std::uint64_t ReadAvx2(const void* block, std::uint64_t bytes);
void WriteAvx2(void* block, std::uint64_t bytes, std::uint64_t value, bool streaming);
void CopyAvx2(void* to, const void* from, std::uint64_t bytes, bool streaming);

// The 256-byte step of the blocks is four of these 64-byte registers.
std::uint64_t ReadAvx512(const void* block, std::uint64_t bytes);
void WriteAvx512(void* block, std::uint64_t bytes, std::uint64_t value, bool streaming);
void CopyAvx512(void* to, const void* from, std::uint64_t bytes, bool streaming);

}  // namespace sysinfo::kernels
