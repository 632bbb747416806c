/*
 * Flattens the kernel's per-processor directories into lines of "key:value" text and counts the
 * processors that a kernel list such as "0-3,8" names. ReadCpuTree walks the numbered cpu
 * directories, and under each one the topology files and then the numbered cache index
 * directories, letting AppendFile add one line per readable file. What cannot be read is left out,
 * so a reader of the text has to cope with absent keys.
 */
#include "platform/cpu_tree.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <vector>

#include "platform/proc_text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* TopologyFiles[] = {"core_id", "physical_package_id", "die_id"};
constexpr const char* CacheFiles[] = {
    "level", "type", "size", "coherency_line_size", "ways_of_associativity", "shared_cpu_list"};

// More than any single value of the tree (a long shared_cpu_list).
constexpr std::size_t kValueLimit = 4096;

// Only the first line of the file is kept, because the output holds one value per line and a
// second line would read as a broken entry. An unreadable or empty file adds nothing.
void AppendFile(std::string& out, const fs::path& file, const std::string& key) {
    const auto text = ReadTextFile(file.string(), kValueLimit);
    if (!text || text->empty()) return;
    out += key + ":" + text->substr(0, text->find('\n')) + "\n";
}

// Directory entries named prefix + digits, in numeric order.
std::vector<std::pair<unsigned, fs::path>> Numbered(const fs::path& dir,
                                                    const std::string& prefix) {
    std::vector<std::pair<unsigned, fs::path>> found;
    // With an error code the iterator's constructor does not throw on a missing directory; it
    // equals the end iterator, so a processor without a cache directory gives an empty list.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        unsigned number = 0;
        const auto [ptr, ec] =
            std::from_chars(name.data() + prefix.size(), name.data() + name.size(), number);
        // The digits must reach the end of the name, which keeps out neighbours such as "cpufreq"
        // and "cpuidle".
        if (ec == std::errc{} && ptr == name.data() + name.size())
            found.emplace_back(number, entry.path());
    }
    // The pairs sort by number first, so cpu2 comes before cpu10, which a sort by name would
    // reverse.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::string ReadCpuTree(const std::string& root) {
    std::string out;
    for (const auto& [cpu, cpuDir] : Numbered(root, "cpu")) {
        const std::string cpuKey = "cpu" + std::to_string(cpu) + "/";
        for (const char* file : TopologyFiles)
            AppendFile(out, cpuDir / "topology" / file, cpuKey + "topology/" + file);
        for (const auto& [index, indexDir] : Numbered(cpuDir / "cache", "index"))
            for (const char* file : CacheFiles)
                AppendFile(out, indexDir / file,
                           cpuKey + "cache/index" + std::to_string(index) + "/" + file);
    }
    return out;
}

// Adds up the comma-separated pieces: "0-3,8,10-11" gives 4 + 1 + 2 = 7. One malformed piece makes
// the whole result 0 rather than a partial count.
unsigned CpuListCount(std::string_view list) {
    unsigned count = 0;
    while (!list.empty()) {
        const auto comma = list.find(',');
        std::string_view range = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        while (!range.empty() && (range.back() == ' ' || range.back() == '\n'))
            range.remove_suffix(1);
        if (range.empty()) continue;
        const auto dash = range.find('-');
        unsigned first = 0, last = 0;
        const auto firstText = range.substr(0, dash);
        if (std::from_chars(firstText.data(), firstText.data() + firstText.size(), first).ec !=
            std::errc{})
            return 0;
        // A piece without a dash is a range of one processor.
        last = first;
        if (dash != std::string_view::npos) {
            const auto lastText = range.substr(dash + 1);
            if (std::from_chars(lastText.data(), lastText.data() + lastText.size(), last).ec !=
                    std::errc{} ||
                last < first)
                return 0;
        }
        count += last - first + 1;
    }
    return count;
}

}  // namespace platform
