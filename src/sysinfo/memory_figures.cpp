#include "sysinfo/memory_figures.h"

#include <cmath>

namespace {

// An amount in use is never negative: a status whose available figure exceeds its total (the
// page file's commit charge can run past its limit) counts as nothing in use.
std::uint64_t InUse(std::uint64_t total, std::uint64_t available) {
    return available > total ? 0 : total - available;
}

}  // namespace

std::uint64_t BytesToKiB(std::uint64_t bytes) {
    // long double holds every 64-bit count exactly; nearbyint rounds ties to even under the
    // default rounding mode, where std::round would round them away from zero.
    return static_cast<std::uint64_t>(std::nearbyint(static_cast<long double>(bytes) / 1024.0L));
}

int LoadPercent(std::uint64_t inUse, std::uint64_t total) {
    if (total == 0) return 0;  // no status to speak of; keeps NaN out of the conversion
    const long double ratio = static_cast<long double>(inUse) / static_cast<long double>(total);
    return static_cast<int>(std::nearbyint(ratio * 100.0L));
}

MemoryFigures ComputeMemoryFigures(const platform::MemoryStatus& status) {
    MemoryFigures figures;
    figures.virtualTotalKiB = BytesToKiB(status.totalVirtual);
    if (status.availVirtual)
        figures.virtualInUseKiB = BytesToKiB(InUse(status.totalVirtual, *status.availVirtual));
    if (status.totalPageFile) figures.pageFileTotalKiB = BytesToKiB(*status.totalPageFile);
    if (status.totalPageFile && status.availPageFile)
        figures.pageFileInUseKiB = BytesToKiB(InUse(*status.totalPageFile, *status.availPageFile));
    if (status.totalPhys) figures.physicalTotalKiB = BytesToKiB(*status.totalPhys);
    if (status.totalPhys && status.availPhys) {
        const std::uint64_t physicalInUse = InUse(*status.totalPhys, *status.availPhys);
        figures.physicalInUseKiB = BytesToKiB(physicalInUse);
        figures.load = LoadPercent(physicalInUse, *status.totalPhys);
    }
    return figures;
}
