#include "sysinfo/load_history.h"

int LoadSamples::RecordLoadSample(int load) {
    // The position wraps before the write rather than after it, so between ticks it may stand at
    // 146 and the chart's cursor can sit at the right-hand end.
    if (LoadHistoryPos > LoadHistoryLength - 1) LoadHistoryPos = 0;
    LoadHistory[static_cast<std::size_t>(LoadHistoryPos)] = static_cast<std::uint8_t>(100 - load);
    if (LoadSamplesTaken < LoadHistoryLength) ++LoadSamplesTaken;
    return ++LoadHistoryPos;
}
