/*
 * Turns the first processor's block of cpuinfo text into a small set of named text values.
 * OpenProcessorDescription copies the configured path, reads that file and hands the text to
 * ParseCpuInfo, which collects the raw fields and then builds the values that ReadString looks up.
 * The path is shared by all threads and is touched only under pathLock.
 */
#include "platform/processor_description.h"

#include <mutex>
#include <utility>

#include "platform/proc_text.h"

namespace platform {
namespace {

constexpr const char* DefaultPath = "/proc/cpuinfo";

std::mutex pathLock;
std::string descriptionPath = DefaultPath;

// The registry names the architecture by the vendor's own word for x86-64.
std::string_view ArchitectureName(std::string_view vendor) {
    if (vendor == "AuthenticAMD" || vendor == "HygonGenuine") return "AMD64";
    if (vendor == "GenuineIntel") return "Intel64";
    // Also the answer when cpuinfo has no vendor_id field.
    return "x86_64";
}

}  // namespace

ProcessorDescriptionKey::ProcessorDescriptionKey(std::map<std::string, std::string> values)
    : values_(std::move(values)) {}

std::string ProcessorDescriptionKey::ReadString(std::string_view name) const {
    const auto found = values_.find(std::string(name));
    if (found == values_.end()) return {};
    const std::string& text = found->second;
    // Without a NUL, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\0'));
}

std::optional<ProcessorDescriptionKey> ParseCpuInfo(std::string_view cpuinfo) {
    // The fields of the first processor: from its "processor" line to the empty line after it.
    std::map<std::string, std::string, std::less<>> fields;
    // Moves only forward: text ahead of the first "processor" line is skipped, and once After is
    // reached the remaining processors are ignored.
    enum class Stage { Before, Inside, After } stage = Stage::Before;
    ForEachField(cpuinfo, [&](std::string_view name, std::string_view value) {
        if (stage == Stage::Before && name == "processor") stage = Stage::Inside;
        if (stage != Stage::Inside) return;
        if (name.empty() && value.find_first_not_of(" \t") == std::string_view::npos) {
            stage = Stage::After;
            return;
        }
        // emplace keeps the first value when a name occurs twice in the block.
        fields.emplace(name, value);
    });
    // Text that ends without a closing empty line leaves the stage at Inside and is still
    // accepted.
    if (stage == Stage::Before) return std::nullopt;

    std::map<std::string, std::string> values;
    const auto field = [&](std::string_view name) -> const std::string* {
        const auto found = fields.find(name);
        return found == fields.end() ? nullptr : &found->second;
    };
    if (const auto* model = field("model name")) values["ProcessorNameString"] = *model;
    const auto* vendor = field("vendor_id");
    if (vendor != nullptr) values["VendorIdentifier"] = *vendor;
    const auto* family = field("cpu family");
    const auto* model = field("model");
    const auto* stepping = field("stepping");
    // One of the three fields is enough. Family 6, model 158, stepping 10 from GenuineIntel give
    // "Intel64 Family 6 Model 158 Stepping 10"; a missing number leaves its place empty.
    if (family != nullptr || model != nullptr || stepping != nullptr) {
        const auto text = [](const std::string* v) { return v != nullptr ? *v : std::string{}; };
        values["Identifier"] = std::string(ArchitectureName(vendor != nullptr ? *vendor : "")) +
                               " Family " + text(family) + " Model " + text(model) + " Stepping " +
                               text(stepping);
    }
    return ProcessorDescriptionKey(std::move(values));
}

std::optional<ProcessorDescriptionKey> OpenProcessorDescription() {
    std::string path;
    {
        // Held only for the copy, so the file is read without blocking a thread that sets the
        // path.
        const std::lock_guard lock(pathLock);
        path = descriptionPath;
    }
    const auto text = ReadTextFile(path);
    if (!text) return std::nullopt;
    return ParseCpuInfo(*text);
}

void SetProcessorDescriptionPath(std::string path) {
    const std::lock_guard lock(pathLock);
    descriptionPath = path.empty() ? DefaultPath : std::move(path);
}

}  // namespace platform
