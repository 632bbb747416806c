#pragma once
// Reading the files the system offers (/proc, /sys, /etc) without ever waiting on one, and the
// "name: value" text of /proc.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// More than any /proc text the program reads (cpuinfo of a few hundred processors).
inline constexpr std::size_t kTextFileLimit = std::size_t{4} << 20;

// The file up to its end or its first `limit` bytes, whichever comes first; nullopt when it cannot
// be opened or read, or is no regular file (a fifo, a device, a socket, a folder), whose reading
// could wait for ever. It never blocks at its open. Every file the program reads from the system
// goes through here. (Files of /proc report a size of 0, so they are read to their end rather than
// by their size, and something mounted over one can be endless.)
std::optional<std::string> ReadTextFile(const std::string& path,
                                        std::size_t limit = kTextFileLimit);

// Calls visit(name, value) for every line that holds a colon: the name is what stands before the
// first colon without its trailing blanks and tabs, the value what follows it without the one
// blank that the kernel writes after the colon (further blanks belong to the value). A line
// without a colon is passed with an empty name: cpuinfo separates its processors by empty lines.
void ForEachField(std::string_view text,
                  const std::function<void(std::string_view name, std::string_view value)>& visit);

}  // namespace platform
