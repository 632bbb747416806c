/*
 * Collects temperatures and throttle counters from a sysfs tree into one ThermalReading.
 * ReadThermal runs three passes over the same root: hwmon devices, thermal zones, then the
 * per-processor throttle files. Each pass lists folders through Entries and reads small files
 * through FirstLine or IntegerIn, skipping a temperature or count that is missing or unusable
 * rather than failing. The two query methods then condense what was gathered.
 */
#include "platform/thermal_sensors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "platform/proc_text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Ample for a one-line sysfs value; a longer file is cut at this many bytes.
constexpr std::size_t kSmallFile = 256;

std::string FirstLine(const fs::path& file) {
    const auto text = ReadTextFile(file.string(), kSmallFile);
    // An unreadable file and an empty one look the same to callers.
    if (!text) return {};
    return text->substr(0, text->find('\n'));
}

std::optional<std::int64_t> IntegerIn(const fs::path& file) {
    const std::string line = FirstLine(file);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // Parsing must start at the first character; anything after the number is ignored, so "42 C"
    // gives 42. Overflow and text without a leading number give nullopt.
    if (error != std::errc() || end == line.data()) return std::nullopt;
    return value;
}

// Millidegrees; a value beyond what silicon survives is a sensor that is not connected.
std::optional<double> Celsius(const fs::path& file) {
    const auto milli = IntegerIn(file);
    // Both bounds are themselves accepted. A file holding 45000 passes and becomes 45.0.
    if (!milli || *milli < -60000 || *milli > 200000) return std::nullopt;
    return double(*milli) / 1000.0;
}

// Entries of a folder whose names start with prefix, in natural order (hwmon2 before hwmon10).
std::vector<fs::path> Entries(const fs::path& folder, std::string_view prefix) {
    std::vector<fs::path> found;
    std::error_code error;
    // The error code overloads keep a missing folder from throwing: it yields no entries. An error
    // midway ends the loop and keeps the entries found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
    }
    // Splits off the trailing number so that it compares as a number: hwmon2 and hwmon10 become
    // ("hwmon", 2) and ("hwmon", 10). A name without trailing digits gets 0.
    const auto key = [&](const fs::path& p) {
        const std::string name = p.filename().string();
        std::size_t digits = name.size();
        while (digits > prefix.size() && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
            --digits;
        return std::pair{name.substr(0, digits),
                         name.size() - digits > 0 ? std::stoull(name.substr(digits)) : 0ull};
    };
    std::sort(found.begin(), found.end(),
              [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
    return found;
}

bool ProcessorDriver(std::string_view name) {
    // Compared with the text of the device's name file; the result decides which sensors
    // HottestCelsius prefers.
    return name == "coretemp" || name == "k10temp" || name == "zenpower" || name == "cpu_thermal";
}

bool ProcessorZone(std::string_view type) {
    return type == "x86_pkg_temp" || type.starts_with("cpu");
}

void ReadHwmon(const fs::path& root, ThermalReading& reading) {
    for (const fs::path& device : Entries(root / "class/hwmon", "hwmon")) {
        const std::string name = FirstLine(device / "name");
        for (const fs::path& input : Entries(device, "temp")) {
            const std::string file = input.filename().string();
            // The "temp" prefix also matches companions such as temp1_label, which hold no
            // reading.
            if (!file.ends_with("_input")) continue;
            const auto celsius = Celsius(input);
            if (!celsius) continue;
            const std::string sensor = file.substr(0, file.size() - 6);  // "temp1"
            std::string label = FirstLine(device / (sensor + "_label"));
            if (label.empty()) label = sensor;
            // The device's folder name stands in for an absent driver name, and the sensor's own
            // name for an absent label, giving for example "hwmon3 temp1". Without a driver name
            // the sensor is not marked as the processor's.
            reading.temperatures.push_back(
                {(name.empty() ? device.filename().string() : name) + " " + label, *celsius,
                 ProcessorDriver(name)});
        }
    }
}

void ReadZones(const fs::path& root, ThermalReading& reading) {
    for (const fs::path& zone : Entries(root / "class/thermal", "thermal_zone")) {
        const auto celsius = Celsius(zone / "temp");
        if (!celsius) continue;
        const std::string type = FirstLine(zone / "type");
        // The zone's folder name keeps labels distinct when several zones share a type.
        reading.temperatures.push_back(
            {zone.filename().string() + " " + type, *celsius, ProcessorZone(type)});
    }
}

void ReadThrottleCounts(const fs::path& root, ThermalReading& reading) {
    // The prefix also admits folders such as cpufreq; without the count files they add nothing.
    for (const fs::path& cpu : Entries(root / "devices/system/cpu", "cpu")) {
        const fs::path folder = cpu / "thermal_throttle";
        if (const auto core = IntegerIn(folder / "core_throttle_count"); core && *core >= 0) {
            // The first count found turns the empty optional into a number, so 0 means no
            // throttling was counted and nullopt that no count was available. Processors with 2
            // and 5 give 7.
            reading.coreThrottleCount =
                reading.coreThrottleCount.value_or(0) + std::uint64_t(*core);
        }
        if (const auto package = IntegerIn(folder / "package_throttle_count");
            package && *package >= 0) {
            // Processors repeating 3, 3, 7 and 7 give 7, not 20.
            reading.packageThrottleCount =
                std::max(reading.packageThrottleCount.value_or(0), std::uint64_t(*package));
        }
    }
}

}  // namespace

std::optional<double> ThermalReading::HottestCelsius() const {
    const bool anyProcessor = std::any_of(temperatures.begin(), temperatures.end(),
                                          [](const TemperatureReading& t) { return t.processor; });
    std::optional<double> hottest;
    for (const TemperatureReading& t : temperatures) {
        // With a processor sensor at 60 and a disk at 70 the answer is 60; the disk counts only
        // when no sensor is the processor's.
        if (anyProcessor && !t.processor) continue;
        // The empty optional admits the first value whatever its sign, so readings below zero work
        // too.
        if (!hottest || t.celsius > *hottest) hottest = t.celsius;
    }
    return hottest;
}

std::optional<std::uint64_t> ThermalReading::ThrottleCount() const {
    if (!coreThrottleCount && !packageThrottleCount) return std::nullopt;
    // A kind of counter that is absent adds 0, as long as the other is present.
    return coreThrottleCount.value_or(0) + packageThrottleCount.value_or(0);
}

ThermalReading ReadThermal(const std::string& sysRoot) {
    ThermalReading reading;
    const fs::path root(sysRoot);
    ReadHwmon(root, reading);
    ReadZones(root, reading);
    ReadThrottleCounts(root, reading);
    return reading;
}

}  // namespace platform
