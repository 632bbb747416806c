/*
 * Splits the cpu tree text into lines and hands the parts of each well-formed one to the caller's
 * visitor, silently passing over the rest. The parts are views into the text, so they are valid
 * only as long as the text is.
 */
#pragma once
// The line walk of ForEachCpuTreeLine; included by cpu_tree.h only.
#include <charconv>

namespace platform {

template <typename Visit>
void ForEachCpuTreeLine(std::string_view text, Visit&& visit) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = line.find(':');
        const auto firstSlash = line.find('/');
        // The search runs backwards from the colon, so a slash in the value is not mistaken for
        // the key's. In "cpu0/cache/index0/size:48K" the slashes at 4 and 17 enclose the section
        // "cache/index0".
        const auto lastSlash = line.rfind('/', colon);
        if (colon == std::string_view::npos || firstSlash == std::string_view::npos ||
            lastSlash <= firstSlash || !line.starts_with("cpu"))
            continue;
        unsigned cpu = 0;
        const auto [ptr, ec] = std::from_chars(line.data() + 3, line.data() + firstSlash, cpu);
        if (ec != std::errc{} || ptr != line.data() + firstSlash) continue;
        visit(cpu, line.substr(firstSlash + 1, lastSlash - firstSlash - 1),
              line.substr(lastSlash + 1, colon - lastSlash - 1), line.substr(colon + 1));
    }
}

}  // namespace platform
