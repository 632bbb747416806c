/*
 * Puts the memory curves into words: a status line, a description and table rows. All of them work
 * on curves that are still filling, leaving out what has not come in or leaving its cell empty. Ns
 * and GBps format the figures for description and table alike, so a point reads the same in both.
 */
#include "app/charts/memory_chart_text.h"

#include <algorithm>

#include "app/format/fixed_decimal.h"
#include "sysinfo/bandwidth_levels.h"
#include "sysinfo/processor_notes.h"

namespace {

std::string Of(std::size_t done, std::size_t planned) {
    return std::to_string(done) + " of " + std::to_string(planned) + " block sizes";
}

// 1.24 gives "1.2 ns" and 94.6 gives "95 ns"; the choice is made before rounding, so 9.96 still
// gets its decimal.
std::string Ns(double ns) {
    return FixedDecimal(ns, ns < 10 ? 1 : 0) + " ns";
}

std::string GBps(double bytesPerSecond) {
    return FixedDecimal(bytesPerSecond / 1e9, 1) + " GB/s";
}

}  // namespace

std::string MemoryStatusText(const MemoryCurves& curves, std::size_t latencySizes,
                             std::size_t bandwidthSizes, bool finished, bool stopped) {
    const std::string counts = "latency at " + Of(curves.latency.size(), latencySizes) +
                               ", bandwidth at " + Of(curves.bandwidth.size(), bandwidthSizes);
    // Stopped is tested first and so wins when both flags are set.
    if (stopped) return "Stopped: " + counts;
    if (finished) return "Measured: " + counts;
    // Once every latency size is in, the text moves on to bandwidth, even at "0 of" its sizes; a
    // first bandwidth point has the same effect.
    if (curves.bandwidth.empty() && curves.latency.size() < latencySizes)
        return "Measuring latency: " + Of(curves.latency.size(), latencySizes) + "...";
    return "Measuring bandwidth: " + Of(curves.bandwidth.size(), bandwidthSizes) + "...";
}

std::string MemoryChartDescription(const MemoryCurves& curves,
                                   const platform::CacheTopology& caches) {
    if (curves.latency.empty() && curves.bandwidth.empty()) return "Nothing measured yet.";
    std::string text;
    if (!curves.latency.empty()) {
        // First and last in stored order, which are the smallest and largest blocks only if the
        // points were added in that order.
        const auto& first = curves.latency.front();
        const auto& last = curves.latency.back();
        text = "Latency " + Ns(first.nsPerLoad) + " at " + sysinfo::ByteSizeText(first.bytes) +
               " to " + Ns(last.nsPerLoad) + " at " + sysinfo::ByteSizeText(last.bytes);
        for (std::size_t i = 0; i < curves.steps.size(); ++i) {
            const auto& step = curves.steps[i];
            text += (i == 0 ? "; steps near " : ", ") + sysinfo::RoughSizeText(step.bytes);
            // A null result means no cache matches the step, which is then named by its size
            // alone.
            if (const platform::CacheInfo* cache = sysinfo::CacheAtStep(step, caches))
                text += " (" + sysinfo::CacheName(*cache) + " ends)";
        }
        text += ".";
    }
    const auto peaks = sysinfo::PeakReadByLevel(curves.bandwidth, caches);
    // The heading goes before the first level only, with a blank ahead of it if a latency sentence
    // came before.
    for (std::size_t i = 0; i < peaks.size(); ++i)
        text += (i == 0 ? std::string(text.empty() ? "" : " ") + "Peak read bandwidth: " : ", ") +
                peaks[i].level + " " + GBps(peaks[i].readBytesPerSecond);
    if (!peaks.empty()) text += ".";
    return text;
}

std::vector<MemoryTableRow> MemoryTableRows(const MemoryCurves& curves,
                                            const std::vector<std::uint64_t>& plannedLatency,
                                            const std::vector<std::uint64_t>& plannedBandwidth) {
    std::vector<std::uint64_t> sizes = plannedLatency;
    sizes.insert(sizes.end(), plannedBandwidth.begin(), plannedBandwidth.end());
    // Measured sizes join the planned ones, so a point outside the plan still gets a row.
    for (const auto& p : curves.latency) sizes.push_back(p.bytes);
    for (const auto& p : curves.bandwidth) sizes.push_back(p.bytes);
    // std::unique drops only neighbouring duplicates, so the sort must come first: 4K, 8K and 8K,
    // 16K become three rows.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<MemoryTableRow> rows;
    for (const std::uint64_t bytes : sizes) {
        MemoryTableRow row;
        row[0] = sysinfo::ByteSizeText(bytes);
        // Cells start as empty strings and stay so without a matching point; if a size occurs
        // twice, the later point wins.
        for (const auto& p : curves.latency)
            if (p.bytes == bytes) row[1] = Ns(p.nsPerLoad);
        for (const auto& p : curves.bandwidth)
            if (p.bytes == bytes) {
                row[2] = GBps(p.readBytesPerSecond);
                row[3] = GBps(p.writeBytesPerSecond);
                row[4] = GBps(p.copyBytesPerSecond);
            }
        rows.push_back(std::move(row));
    }
    return rows;
}
