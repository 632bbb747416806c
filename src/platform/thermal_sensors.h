#pragma once
// The temperatures and thermal throttle counters the kernel offers under /sys, read below a root
// that tests replace with a fixture tree. Nothing found is an empty reading, not an error: most
// virtual machines have no sensor at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view SystemSysfs = "/sys";

struct TemperatureReading {
    std::string label;  // "coretemp Package id 0", "k10temp Tctl", "thermal_zone1 x86_pkg_temp"
    double celsius = 0;
    bool processor = false;  // from a driver or zone of the processor itself
};

struct ThermalReading {
    // hwmon's temp*_input in the order of the devices, then the thermal zones.
    std::vector<TemperatureReading> temperatures;
    // The counts of the processors' thermal_throttle files: core counts summed over the
    // processors; package counts are repeated by every processor of a package, so the highest.
    std::optional<std::uint64_t> coreThrottleCount;
    std::optional<std::uint64_t> packageThrottleCount;

    // The hottest processor sensor, or the hottest of all where none is the processor's.
    std::optional<double> HottestCelsius() const;
    std::optional<std::uint64_t> ThrottleCount() const;
};

ThermalReading ReadThermal(const std::string& sysRoot = std::string(SystemSysfs));

}  // namespace platform
