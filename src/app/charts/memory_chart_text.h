#pragma once
// The memory window in words: its status line, and the charts' description for a screen reader
// (the figures a sighted user reads off the picture). Qt-free.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/charts/memory_plot_scene.h"
#include "platform/cache_topology.h"

// "Measuring latency: 3 of 40 block sizes...", "Measuring bandwidth: ...", then "Measured: ..."
// or, when the window stopped it, "Stopped: ...".
std::string MemoryStatusText(const MemoryCurves& curves, std::size_t latencySizes,
                             std::size_t bandwidthSizes, bool finished, bool stopped);

// "Latency 1.2 ns at 4 KiB to 95 ns at 256 MiB; steps near 48 KiB (L1d ends), 1 MiB (L2 ends).
// Peak read bandwidth: L1d 150.2 GB/s, L2 80.1 GB/s, memory 12.0 GB/s."
std::string MemoryChartDescription(const MemoryCurves& curves,
                                   const platform::CacheTopology& caches);

// The curves as a table, a row for each block size planned or measured, smallest first: block
// size, latency, read, write and copy bandwidth ("48 KiB", "1.2 ns", "150.2 GB/s"), each cell empty
// until its point has come in.
inline constexpr std::array<const char*, 5> kMemoryTableColumns{"Block size", "Latency", "Read",
                                                                "Write", "Copy"};
using MemoryTableRow = std::array<std::string, kMemoryTableColumns.size()>;
std::vector<MemoryTableRow> MemoryTableRows(const MemoryCurves& curves,
                                            const std::vector<std::uint64_t>& plannedLatency,
                                            const std::vector<std::uint64_t>& plannedBandwidth);
