#include "app/charts/memory_chart_text.h"

#include "app/format/fixed_decimal.h"
#include "sysinfo/bandwidth_levels.h"
#include "sysinfo/processor_notes.h"

namespace {

std::string Of(std::size_t done, std::size_t planned) {
    return std::to_string(done) + " of " + std::to_string(planned) + " block sizes";
}

std::string Ns(double ns) {
    return FixedDecimal(ns, ns < 10 ? 1 : 0) + " ns";
}

}  // namespace

std::string MemoryStatusText(const MemoryCurves& curves, std::size_t latencySizes,
                             std::size_t bandwidthSizes, bool finished, bool stopped) {
    const std::string counts = "latency at " + Of(curves.latency.size(), latencySizes) +
                               ", bandwidth at " + Of(curves.bandwidth.size(), bandwidthSizes);
    if (stopped) return "Stopped: " + counts;
    if (finished) return "Measured: " + counts;
    if (curves.bandwidth.empty() && curves.latency.size() < latencySizes)
        return "Measuring latency: " + Of(curves.latency.size(), latencySizes) + "...";
    return "Measuring bandwidth: " + Of(curves.bandwidth.size(), bandwidthSizes) + "...";
}

std::string MemoryChartDescription(const MemoryCurves& curves,
                                   const platform::CacheTopology& caches) {
    if (curves.latency.empty() && curves.bandwidth.empty()) return "Nothing measured yet.";
    std::string text;
    if (!curves.latency.empty()) {
        const auto& first = curves.latency.front();
        const auto& last = curves.latency.back();
        text = "Latency " + Ns(first.nsPerLoad) + " at " + sysinfo::ByteSizeText(first.bytes) +
               " to " + Ns(last.nsPerLoad) + " at " + sysinfo::ByteSizeText(last.bytes);
        for (std::size_t i = 0; i < curves.steps.size(); ++i) {
            const auto& step = curves.steps[i];
            text += (i == 0 ? "; steps near " : ", ") + sysinfo::RoughSizeText(step.bytes);
            if (const platform::CacheInfo* cache = sysinfo::CacheAtStep(step, caches))
                text += " (" + sysinfo::CacheName(*cache) + " ends)";
        }
        text += ".";
    }
    const auto peaks = sysinfo::PeakReadByLevel(curves.bandwidth, caches);
    for (std::size_t i = 0; i < peaks.size(); ++i)
        text += (i == 0 ? std::string(text.empty() ? "" : " ") + "Peak read bandwidth: " : ", ") +
                peaks[i].level + " " + FixedDecimal(peaks[i].readBytesPerSecond / 1e9, 1) + " GB/s";
    if (!peaks.empty()) text += ".";
    return text;
}
