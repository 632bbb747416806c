/*
 * Keeps one set of peak speeds for the whole process, reduced from a measured curve, and words a
 * sentence around one such speed. Storing, clearing and fetching share one optional behind one
 * mutex, so they may run on different threads. A fetch before the first store, or after a clear,
 * gives an empty optional.
 */
#include "sysinfo/measured_bandwidth.h"

#include <charconv>
#include <mutex>

#include "sysinfo/bandwidth_levels.h"

namespace sysinfo {

namespace {

std::mutex keptMutex;
std::optional<PeakBandwidth> kept;

}  // namespace

void KeepMeasuredBandwidth(const std::vector<BandwidthPoint>& curve,
                           const platform::CacheTopology& caches) {
    PeakBandwidth peaks;
    for (const LevelBandwidth& level : PeakReadByLevel(curve, caches)) {
        if (level.level == "L1d") peaks.l1Read = level.readBytesPerSecond;
        if (level.level == "L2") peaks.l2Read = level.readBytesPerSecond;
        if (level.level == "memory") {
            peaks.memoryRead = level.readBytesPerSecond;
            // The write speed is looked up at the size where the read peaked, so it need not be
            // the curve's highest write.
            for (const BandwidthPoint& point : curve)
                if (point.bytes == level.atBlock) peaks.memoryWrite = point.writeBytesPerSecond;
        }
    }
    // Locked after the curve is reduced: a reader gets the previous set or the finished new one.
    std::lock_guard lock(keptMutex);
    kept = peaks;
}

void ForgetMeasuredBandwidth() {
    std::lock_guard lock(keptMutex);
    kept.reset();
}

std::optional<PeakBandwidth> MeasuredPeakBandwidth() {
    std::lock_guard lock(keptMutex);
    return kept;
}

std::string PeakSpeedSentence(double bytesPerSecond, const char* level, bool write) {
    // The negated test turns away NaN as well as 0 and negative speeds.
    if (!(bytesPerSecond > 0)) return {};
    // Decimal GB/s with a point in every locale, as --bandwidth prints it.
    char buffer[32];
    // 25340000000 becomes "25.3"; to_chars adds no terminating null, hence the end pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, bytesPerSecond / 1e9,
                                   std::chars_format::fixed, 1)
                         .ptr;
    const std::string figure(buffer, end);
    return std::string("The memory window's bandwidth curve, measured in this session, ") +
           (write ? "writes " : "reads ") + figure + " GB/s at its best " +
           (write ? "to " : "from ") + level +
           ". The figure shown is lower because its loop moves 32 bits per element and passes each "
           "through one shared variable, which sets its pace; the curve's loop moves whole "
           "vectors.";
}

}  // namespace sysinfo
