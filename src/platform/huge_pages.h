#pragma once
// How much of a block of this process's memory the kernel backs with transparent huge pages.
#include <cstdint>
#include <string_view>

namespace platform {

// From the text of /proc/self/smaps: the AnonHugePages bytes of the mappings that overlap
// [begin, end). Mappings only partly inside count whole, as smaps gives no finer figure.
std::uint64_t HugePageBytesInSmaps(std::string_view smapsText, std::uintptr_t begin,
                                   std::uintptr_t end);

// The same for this process now; 0 when smaps cannot be read.
std::uint64_t HugePageBytesOf(const void* block, std::uint64_t bytes);

}  // namespace platform
