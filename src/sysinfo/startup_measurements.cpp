/*
 * Runs the L2 and then the L1 read series, and draws two sets of decisions from the same figures:
 * one from timing alone, one that also takes the reported sizes.
 */
#include "sysinfo/startup_measurements.h"

#include "sysinfo/read_series.h"

StartupMeasurements MeasureStartupFigures(const ReportedCacheSizes& reported,
                                          const std::function<void()>& afterPass,
                                          const std::function<MemorySpeeds()>& memory) {
    StartupMeasurements m;
    const auto step = [&afterPass](const ReadPassArguments&, std::int32_t) { afterPass(); };
    m.l2Figures = RunReadSeries(L2Series, step);
    m.l1Figures = RunReadSeries(L1Series, step);
    // L2 comes before L1 in both pairs because its speed is an input to the L1 decision.
    m.timedL2 = DecideL2(m.l2Figures);
    m.timedL1 = DecideL1(m.l1Figures, m.timedL2.speed);
    m.l2 = ChooseL2(reported, reported.l1Data, m.l2Figures);
    m.l1 = ChooseL1(reported, m.l1Figures, m.l2.speed);
    m.memory = memory();
    return m;
}
