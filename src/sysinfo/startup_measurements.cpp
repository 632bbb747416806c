#include "sysinfo/startup_measurements.h"

#include <memory>

#include "sysinfo/memory_block.h"
#include "sysinfo/memory_write.h"
#include "sysinfo/read_series.h"

StartupMeasurements MeasureStartupFigures(const ReportedCacheSizes& reported,
                                          const std::function<void()>& afterPass) {
    StartupMeasurements m;
    // Its pages are committed on another thread while the in-cache passes run.
    const std::uint64_t blockBytes = MemoryBlockBytes(reported);
    std::unique_ptr<MemoryBlock> block =
        blockBytes != 0 ? std::make_unique<MemoryBlock>(blockBytes) : nullptr;

    const auto step = [&afterPass](const ReadPassArguments&, std::int32_t) { afterPass(); };
    m.l2Figures = RunReadSeries(L2Series, step);
    m.l1Figures = RunReadSeries(L1Series, step);
    m.timedL2 = DecideL2(m.l2Figures);
    m.timedL1 = DecideL1(m.l1Figures, m.timedL2.speed);
    m.l2 = ChooseL2(reported, reported.l1Data, m.l2Figures);
    m.l1 = ChooseL1(reported, m.l1Figures, m.l2.speed);

    std::int64_t* elements = block ? block->Elements() : nullptr;
    if (elements != nullptr) {
        // Written first, so that the read finds its own values in memory, not the zero page.
        m.memWrite = MeasureMemoryWrite(elements, block->Count());
        m.memRead = MeasureBlockRead(elements, block->Count());
        m.memoryBlockBytes = blockBytes;
    } else {
        m.memRead = m.l2Figures.back();  // the series' 16 MiB block: beyond a cache this small
        m.memWrite = MeasureMemoryWrite();
        m.memoryBlockBytes = std::uint64_t(L2Series.back().blockElements) * 8;
    }
    return m;
}
