#pragma once
// The bandwidth curve as a picture: read, write and copy in decimal GB/s against block size, both
// axes logarithmic, alone or under the latency chart. Qt-free.
#include <cstdint>
#include <string>
#include <vector>

#include "app/charts/latency_plot_scene.h"
#include "sysinfo/bandwidth_curve.h"

struct SizeAxis;

// "1 thread, AVX-512", "2 threads, AVX2": how the curve was measured, for the chart's title.
std::string BandwidthHowText(const sysinfo::BandwidthOptions& options);

// The chart between top and bottom over the size axis `x`; `how` follows the title, as
// "1 thread, AVX-512". Caches are marked separately.
void AddBandwidthChart(PlotScene& scene, const SizeAxis& x, double top, double bottom,
                       const std::vector<sysinfo::BandwidthPoint>& curve, const std::string& how);

// The chart alone, as --bandwidth --plot draws it. lastBytes: the largest block that will be
// measured.
PlotScene BandwidthPlotScene(const std::vector<sysinfo::BandwidthPoint>& curve,
                             const std::vector<CacheMark>& caches, std::uint64_t lastBytes,
                             const std::string& how, double width, double height);
