/*
 * Turns the platform's processor description into three strings, or into nullopt when its source
 * does not open.
 */
#include "sysinfo/shown_readings.h"

#include "platform/processor_description.h"

std::optional<ProcessorDescription> ReadProcessorDescription() {
    const auto key = platform::OpenProcessorDescription();
    if (!key) return std::nullopt;
    return ProcessorDescription{key->ReadString("ProcessorNameString"),
                                key->ReadString("Identifier"), key->ReadString("VendorIdentifier")};
}
