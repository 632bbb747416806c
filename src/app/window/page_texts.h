#pragma once
// The "CPU Info" and "Ram Info" captions made from the measured values: the window shows these
// texts and the report prints them, so the two cannot disagree. Qt-free.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sysinfo/shown_readings.h"
#include "sysinfo/startup_figures.h"

// What a panel shows before anything was measured for it.
inline constexpr std::string_view kNotShown = "N/A";
// What the "Ram Info" panels show before their first refresh.
inline constexpr std::string_view kNotRefreshed = "N/D";

struct CpuInfoTexts {
    std::string name, identifier, vendor, features;
    std::string l1Size, l2Size, cores, clock;
    std::string l1Speed, l2Speed, memRead, memWrite;
};

struct RamInfoTexts {
    std::array<std::string, 6> figures;  // virtual, its use, page file, its use, physical, its use
    std::string clock;
    std::string load;
};

std::string SpeedText(std::int32_t figure);  // "1234 Mb/s"
std::string ClockFigureText(const CoreClockReading& clock,
                            std::string_view decimalSeparator);  // "2098,06"

// decimalSeparator: the user's, in UTF-8, which the clock is written with.
CpuInfoTexts CpuInfoTextsOf(const StartupFigures& startup, const ActivationFigures& activation,
                            std::string_view decimalSeparator);
RamInfoTexts RamInfoTextsOf(const RamInfoFigures& figures, std::string_view decimalSeparator);
