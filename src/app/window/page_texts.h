#pragma once
// The "CPU Info" and "Ram Info" pages as values, made from the measured values: each figure's
// number and unit, and the text the window shows and the report prints, so the window, the text
// and the JSON cannot disagree. Qt-free.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/format/page_figure.h"
#include "sysinfo/shown_readings.h"
#include "sysinfo/startup_figures.h"

// What a panel shows before anything was measured for it.
inline constexpr std::string_view kNotShown = "N/A";
// What the "Ram Info" panels show before their first refresh.
inline constexpr std::string_view kNotRefreshed = "N/D";

struct CpuInfoPage {
    PageFigure name, identifier, vendor, features;
    PageFigure l1Size, l2Size, cores, clock;
    PageFigure l1Speed, l2Speed, memRead, memWrite;
};

struct RamInfoPage {
    std::array<PageFigure, 6> figures;  // virtual, its use, page file, its use, physical, its use
    PageFigure clock;
    PageFigure load;
};

// decimalSeparator: the user's, in UTF-8, which the clock's text is written with.
CpuInfoPage CpuInfoPageOf(const StartupFigures& startup, const ActivationFigures& activation,
                          std::string_view decimalSeparator);
RamInfoPage RamInfoPageOf(const RamInfoFigures& figures, std::string_view decimalSeparator);
