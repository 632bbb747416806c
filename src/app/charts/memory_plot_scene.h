#pragma once
// Latency above bandwidth, both against block size on one logarithmic axis, with the reported
// caches drawn through both charts: the memory window's picture. Qt-free.
#include <cstdint>
#include <string>
#include <vector>

#include "app/charts/latency_plot_scene.h"
#include "sysinfo/bandwidth_curve.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"

struct MemoryCurves {
    std::vector<sysinfo::LatencyPoint> latency;
    std::vector<sysinfo::LatencyStep> steps;
    std::vector<sysinfo::BandwidthPoint> bandwidth;
    std::string bandwidthHow;  // "1 thread, AVX-512"
};

// firstBytes to lastBytes: the blocks that will be measured, so that the axis stays put while
// the curves are still growing.
PlotScene MemoryPlotScene(const MemoryCurves& curves, const std::vector<CacheMark>& caches,
                          std::uint64_t firstBytes, std::uint64_t lastBytes, double width,
                          double height);
