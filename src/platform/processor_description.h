#pragma once
// The operating system's description of the first processor, read like a registry key of text
// values: "ProcessorNameString", "VendorIdentifier" and "Identifier".
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ProcessorDescriptionKey {
  public:
    explicit ProcessorDescriptionKey(std::map<std::string, std::string> values);
    // An absent value reads as empty text; a text ends at its first NUL character.
    std::string ReadString(std::string_view name) const;

  private:
    std::map<std::string, std::string> values_;
};

// Opens the description; nullopt when its source cannot be read (a key that cannot be opened).
std::optional<ProcessorDescriptionKey> OpenProcessorDescription();

// The first processor's values from /proc/cpuinfo text; nullopt when it names no processor.
std::optional<ProcessorDescriptionKey> ParseCpuInfo(std::string_view cpuinfo);

// Tests point the reader at another file; an empty path restores /proc/cpuinfo.
void SetProcessorDescriptionPath(std::string path);

}  // namespace platform
