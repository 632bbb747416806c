/*
 * Takes a bandwidth run from its checks to its output. The thread count and the plot file are
 * checked first, then the plan made from the reported caches gives the block sizes and options,
 * and the curve is measured with a progress bar. The peaks are derived from that curve, and both
 * go either to the text table or to JSON, so the two forms show the same measurement. The plot
 * comes last and decides the final exit code.
 */
#include "app/modes/bandwidth_report.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "app/charts/bandwidth_plot_scene.h"
#include "app/charts/latency_plot_painter.h"
#include "app/cli/command_line.h"
#include "app/documents/processor_section.h"
#include "app/files/console.h"
#include "app/files/named_files.h"
#include "app/format/fixed_decimal.h"
#include "app/format/json_document.h"
#include "app/format/text_rows.h"
#include "app/modes/curve_run.h"
#include "platform/affinity.h"
#include "platform/processor_report.h"
#include "sysinfo/bandwidth_curve.h"
#include "sysinfo/bandwidth_levels.h"
#include "sysinfo/bandwidth_plan.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/processor_notes.h"

namespace {

// Decimal gigabytes a second, as memory bandwidth is quoted.
std::string GBps(double bytesPerSecond) {
    // Divides by 1e9, not by 2 to the 30th: 25,600,000,000 bytes a second reads "25.6 GB/s".
    return FixedDecimal(bytesPerSecond / 1e9, 1) + " GB/s";
}

// Pinned threads beyond one per processor would only share processors and blur the figure: more
// are refused, as --stress refuses more threads than it takes, rather than measured as fewer.
std::optional<unsigned> ThreadsOf(const CommandLine& options, ReportConsole& console) {
    // At least one, so that an empty processor list still allows a single thread.
    const unsigned allowed =
        std::max(1u, static_cast<unsigned>(platform::AllowedProcessors().size()));
    // Without the option one thread runs; "all" takes one for each allowed processor and so cannot
    // exceed the limit.
    if (!options.benchThreads) return 1;
    if (options.benchThreads->all) return allowed;
    if (options.benchThreads->count > allowed) {
        console.Warning(
            "kestrovia: --bandwidth runs at most one thread per processor the process may run "
            "on: " +
            std::to_string(allowed) + ", not " + std::to_string(options.benchThreads->count));
        // The reason has been given by now; the caller only turns the empty result into the misuse
        // exit code.
        return std::nullopt;
    }
    return options.benchThreads->count;
}

// Prints the table of all measured sizes, then the peak of each level. The heading names threads
// and vector width because the figures depend on both.
void PrintText(ReportConsole& console, const std::vector<sysinfo::BandwidthPoint>& curve,
               const std::vector<sysinfo::LevelBandwidth>& peaks, unsigned threads,
               sysinfo::VectorWidth width) {
    console.Line("Memory bandwidth by block size (" + std::to_string(threads) +
                 (threads == 1 ? " thread" : " threads, each its own block") + ", " +
                 sysinfo::VectorWidthName(width) + ")");
    console.Line(AlignedRow("block", "read        write       copy", 10));
    for (const auto& p : curve) {
        std::string figures = GBps(p.readBytesPerSecond);
        // Pads the row to column 12, and below to column 24, where the header has "write" and
        // "copy". Taking the size plus one as a minimum means a long figure is never cut and keeps
        // a space after it: 13 characters are padded to 14.
        figures.resize(std::max<std::size_t>(figures.size() + 1, 12), ' ');
        figures += GBps(p.writeBytesPerSecond);
        figures.resize(std::max<std::size_t>(figures.size() + 1, 24), ' ');
        figures += GBps(p.copyBytesPerSecond);
        console.Line(AlignedRow(sysinfo::ByteSizeText(p.bytes), figures, 10));
    }
    console.Line("");
    console.Line("Peak read bandwidth by level");
    for (const auto& peak : peaks)
        console.Line(AlignedRow(
            peak.level,
            GBps(peak.readBytesPerSecond) + " (" + sysinfo::ByteSizeText(peak.atBlock) + " block)",
            10));
    if (peaks.empty()) console.Line("  none");
}

// Gives the rates as whole bytes a second, dropping the fraction, where the table rounds to tenths
// of a gigabyte. The kind of store is written with each point, since it is recorded for each size
// and separately for write and copy.
Json CurveJson(const std::vector<sysinfo::BandwidthPoint>& curve,
               const std::vector<sysinfo::LevelBandwidth>& peaks, unsigned threads,
               sysinfo::VectorWidth width) {
    Json document = JsonDocument();
    document.Add("threads", Json::Integer(threads));
    document.Add("vectors", Json::String(sysinfo::VectorWidthName(width)));
    Json points = Json::Array();
    for (const auto& p : curve) {
        Json point = Json::Object();
        point.Add("bytes", Json::Integer(static_cast<long long>(p.bytes)));
        point.Add("readBytesPerSecond",
                  Json::Integer(static_cast<long long>(p.readBytesPerSecond)));
        point.Add("writeBytesPerSecond",
                  Json::Integer(static_cast<long long>(p.writeBytesPerSecond)));
        point.Add("copyBytesPerSecond",
                  Json::Integer(static_cast<long long>(p.copyBytesPerSecond)));
        point.Add("writeStores", Json::String(p.streamingWrite ? "streaming" : "plain"));
        point.Add("copyStores", Json::String(p.streamingCopy ? "streaming" : "plain"));
        points.Push(std::move(point));
    }
    document.Add("curve", std::move(points));
    document.Add("peakRead", ReadPeakJson(peaks));
    return document;
}

}  // namespace

// Returns the misuse code for too many threads, 1 when the plot file cannot be written or nothing
// was measured, and otherwise the result of the plot step.
int RunBandwidthReport(const CommandLine& options) {
    ReportConsole console(stdout, stderr, isatty(STDERR_FILENO) == 1);
    const std::optional<unsigned> threads = ThreadsOf(options, console);
    if (!threads) return kMisuseExitCode;
    // A plot that cannot be written is said before the seconds of measuring, not after them.
    if (!NamedFilesWritable({options.plotFile}, console)) return 1;
    const platform::ProcessorReport& report = platform::MachineProcessorReport();
    // The two references below point into this plan, so it has to stay alive until the plot is
    // made.
    const sysinfo::BandwidthPlan plan = sysinfo::MachineBandwidthPlan(report.caches, *threads);
    const sysinfo::BandwidthOptions& bandwidth = plan.options;
    const std::vector<std::uint64_t>& sizes = plan.sizes;
    // The measurement takes a stop flag; this function never sets it.
    std::atomic<bool> cancel{false};
    const auto progress = CurveProgress(console, sizes.size());
    const auto curve = sysinfo::MeasureBandwidthCurve(
        sizes, bandwidth, cancel, [&](const sysinfo::BandwidthPoint& p) { progress(p.bytes); });
    // Called on success too, because it also ends the progress line before the report is printed.
    if (!CurveMeasured(console, !curve.empty(), "bandwidth")) return 1;
    const auto peaks = sysinfo::PeakReadByLevel(curve, report.caches);
    // JSON takes the place of the table, so the output holds one document and no loose text.
    if (options.json)
        console.Text(CurveJson(curve, peaks, bandwidth.threads, bandwidth.width).Text());
    else
        PrintText(console, curve, peaks, bandwidth.threads, bandwidth.width);
    // The scene function captures locals by reference, which holds because it is called before
    // this call returns. The report is already out by now, so a failed plot changes the exit code
    // but loses no figures.
    return WritePlotIfAsked(console, options.plotFile, [&] {
        return BandwidthPlotScene(curve, ReportedCacheMarks(report.caches), sizes.back(),
                                  BandwidthHowText(bandwidth), 720, 440);
    });
}
