#pragma once
// What the memory charts share: one logarithmic block-size axis, logarithmic value axes ticked at
// 1, 2 and 5 of each decade, and the reported caches drawn across a chart, so that charts stacked
// over the same width line up size for size. Qt-free.
#include <cstdint>
#include <string>
#include <vector>

#include "app/latency/latency_plot_scene.h"

// The scene's width less these margins holds every chart's plotting area.
inline constexpr double kChartLeft = 64, kChartRight = 24;

struct SizeAxis {
    double left = 0, right = 0;
    double minLog2 = 0, maxLog2 = 1;
    double X(double bytes) const;
};

// From the power of two at or below firstBytes to the one at or above lastBytes.
SizeAxis MakeSizeAxis(std::uint64_t firstBytes, std::uint64_t lastBytes, double sceneWidth);

struct ValueAxis {
    double top = 0, bottom = 0;
    double minLog10 = 0, maxLog10 = 1;
    double Y(double value) const;
};

// From the 1, 2 or 5 times a power of ten at or below the least value to the one at or above the
// most; without values, fallbackLow to fallbackHigh.
ValueAxis MakeValueAxis(const std::vector<double>& values, double fallbackLow, double fallbackHigh, double top,
                        double bottom);

// The grid of a chart (a line every doubling of the size, and at 1, 2 and 5 of each decade of the
// value, labelled by valueText), its frame, its title above it and the value axis's name beside it.
void AddChartGrid(PlotScene& scene, const SizeAxis& x, const ValueAxis& y, std::string (*valueText)(double),
                  const std::string& title, const std::string& valueName);

// The size tick labels under a chart (every second doubling) and the size axis's name.
void AddSizeLabels(PlotScene& scene, const SizeAxis& x, double bottom);

// A dashed line for each reported cache across the chart; labelled along its top when `labelled`
// (a cache beyond the axis is then named at its lower right corner).
void AddCacheMarks(PlotScene& scene, const SizeAxis& x, const std::vector<CacheMark>& caches, double top,
                   double bottom, bool labelled);
