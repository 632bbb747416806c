#pragma once
// The report's "Processor reports" section: what the processor and the kernel say about
// themselves, and the clock measured by dependent additions. Qt-free.
#include <string>
#include <vector>

#include "app/format/json.h"
#include "app/format/text_rows.h"
#include "platform/processor_report.h"
#include "sysinfo/bandwidth_levels.h"
#include "sysinfo/effective_clock.h"
#include "sysinfo/startup_figures.h"

inline constexpr const char* kProcessorReportsTitle = "Processor reports";

std::vector<PageRow> ProcessorReportRows(const platform::ProcessorReport& report,
                                         const sysinfo::ClockMeasurement& clock);

// The "reported" member of the JSON document.
Json ProcessorReportJson(const platform::ProcessorReport& report,
                         const sysinfo::ClockMeasurement& clock);

// What the start-up timing found beside the reported caches, and the block of the memory figures;
// rows that follow the processor's, and the "startupTiming" member of the JSON document.
std::vector<PageRow> StartupTimingRows(const StartupFigureSources& sources);
Json StartupTimingJson(const StartupFigureSources& sources);

// The peak read bandwidth of each reported data or unified level and of memory, one thread: rows
// that follow the start-up timing's, "not measured" for a level without a figure (for memory, why,
// where the processor cannot flush its caches).
std::vector<PageRow> ReadPeakRows(const std::vector<sysinfo::LevelBandwidth>& peaks,
                                  const platform::CacheTopology& caches, bool flushPossible);
// The measured peaks as JSON ("peakRead" of --bandwidth and of the report's "reported").
Json ReadPeakJson(const std::vector<sysinfo::LevelBandwidth>& peaks);

// The JSON number of a measured figure.
Json MeasuredNumber(double value, int decimals = 1);
