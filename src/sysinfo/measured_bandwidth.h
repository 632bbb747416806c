#pragma once
// The bandwidth curve last measured in this process (by the memory window), kept so that the
// described speed figures can be set beside the peaks of the same levels.
#include <optional>
#include <string>
#include <vector>

#include "platform/cache_topology.h"
#include "sysinfo/bandwidth_curve.h"

namespace sysinfo {

// Bytes per second, 0 where the curve had no point for that level.
struct PeakBandwidth {
    double l1Read = 0;
    double l2Read = 0;
    double memoryRead = 0;
    double memoryWrite = 0;  // at the block the memory read peak was measured with
};

void KeepMeasuredBandwidth(const std::vector<BandwidthPoint>& curve,
                           const platform::CacheTopology& caches);
void ForgetMeasuredBandwidth();
std::optional<PeakBandwidth> MeasuredPeakBandwidth();

// One sentence for a speed figure's note: the peak beside it and why the figure is lower; empty
// when the peak was not measured.
std::string PeakSpeedSentence(double bytesPerSecond, const char* level, bool write);

}  // namespace sysinfo
