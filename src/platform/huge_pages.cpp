/*
 * Sums the transparent huge pages behind a memory block by walking the text of smaps. Each mapping
 * there is a header line with its address range followed by field lines, so the walk remembers
 * whether the latest header overlapped the block and counts the AnonHugePages fields only while it
 * did.
 */
#include "platform/huge_pages.h"

#include <charconv>
#include <string>

#include "platform/proc_text.h"

namespace platform {
namespace {

// A mapping's header line: "7f12a0000000-7f12b0000000 rw-p 00000000 00:00 0 ...".
bool ParseRange(std::string_view line, std::uintptr_t& from, std::uintptr_t& to) {
    // This also tells headers from field lines: "AnonHugePages:   2048 kB" has no dash before its
    // first blank and is refused. Both numbers must fill their part of the text completely.
    const auto dash = line.find('-');
    const auto blank = line.find(' ');
    if (dash == std::string_view::npos || blank == std::string_view::npos || dash > blank)
        return false;
    const auto a = std::from_chars(line.data(), line.data() + dash, from, 16);
    const auto b = std::from_chars(line.data() + dash + 1, line.data() + blank, to, 16);
    return a.ec == std::errc{} && a.ptr == line.data() + dash && b.ec == std::errc{} &&
           b.ptr == line.data() + blank;
}

}  // namespace

std::uint64_t HugePageBytesInSmaps(std::string_view text, std::uintptr_t begin,
                                   std::uintptr_t end) {
    std::uint64_t total = 0;
    bool inside = false;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        std::uintptr_t from = 0, to = 0;
        if (ParseRange(line, from, to)) {
            // Both ranges exclude their end, so a mapping that stops exactly where the block
            // begins does not overlap it. The answer holds until the next header.
            inside = from < end && begin < to;
            continue;
        }
        constexpr std::string_view field = "AnonHugePages:";
        if (!inside || line.substr(0, field.size()) != field) continue;
        std::string_view value = line.substr(field.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        // The conversion stops at the blank before the unit, so "2048 kB" gives 2048 and adds
        // 2097152 bytes.
        std::uint64_t kib = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), kib).ec == std::errc{})
            total += kib * 1024;
    }
    return total;
}

std::uint64_t HugePageBytesOf(const void* block, std::uint64_t bytes) {
    // smaps of a large process runs to megabytes; read it all.
    const auto text = ReadTextFile("/proc/self/smaps", std::size_t{64} << 20);
    // A caller cannot tell this 0 from that of a block without huge pages.
    if (!text) return 0;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    return HugePageBytesInSmaps(*text, begin, begin + bytes);
}

}  // namespace platform
