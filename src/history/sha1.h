#pragma once
// SHA-1 of a text, for name-based (version 5) UUIDs: an identity derived from content, not a
// safeguard against anyone. Qt-free.
#include <array>
#include <cstdint>
#include <string_view>

namespace history {

std::array<std::uint8_t, 20> Sha1(std::string_view data);

}  // namespace history
