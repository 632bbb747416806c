/*
 * Measures memory latency over a range of block sizes, finds the steps in the resulting curve and
 * sets them beside the caches the processor reports. RunLatencyReport does this in order: check
 * the plot file, measure, detect steps, print, then draw. PrintText and CurveJson present the same
 * curve and steps, both matching a step to a cache through CacheAtStep, so the two forms agree on
 * which cache ends where.
 */
#include "app/modes/latency_report.h"

#include <unistd.h>

#include <atomic>

#include "app/charts/latency_plot_painter.h"
#include "app/cli/command_line.h"
#include "app/documents/processor_section.h"
#include "app/files/console.h"
#include "app/files/named_files.h"
#include "app/format/fixed_decimal.h"
#include "app/format/json.h"
#include "app/format/json_document.h"
#include "app/format/text_rows.h"
#include "app/modes/curve_run.h"
#include "platform/processor_report.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"
#include "sysinfo/processor_notes.h"

namespace {

// Two decimals, as in the JSON numbers of CurveJson, so both forms show the same precision.
std::string Ns(double value) {
    return FixedDecimal(value, 2) + " ns";
}

void PrintText(ReportConsole& console, const platform::ProcessorReport& report,
               const std::vector<sysinfo::LatencyPoint>& curve,
               const std::vector<sysinfo::LatencyStep>& steps) {
    console.Line("Memory latency by block size");
    for (const auto& p : curve)
        console.Line(AlignedRow(sysinfo::ByteSizeText(p.bytes), Ns(p.nsPerLoad), 10));
    console.Line("");
    console.Line("Steps of the curve");
    for (const auto& s : steps) {
        // Null when no reported cache fits the step; the row then ends after the two latencies.
        const platform::CacheInfo* cache = sysinfo::CacheAtStep(s, report.caches);
        console.Line(AlignedRow("~" + sysinfo::RoughSizeText(s.bytes),
                                Ns(s.fromNs) + " -> " + Ns(s.toNs) +
                                    (cache ? "  " + sysinfo::CacheName(*cache) + " ends" : ""),
                                10));
    }
    // A curve without steps still gets a line under its heading, so an empty section is not taken
    // for lost output.
    if (steps.empty()) console.Line("  none");
    console.Line("");
    console.Line("Caches the processor reports");
    for (const auto& c : report.caches.caches) console.Line("  " + sysinfo::CacheText(c));
    if (report.caches.caches.empty()) console.Line("  unknown");
}

// Builds the document in the order its members are added: curve, steps, hugePages, reported. Each
// array is filled first and then moved in, so it must not be used after its Add.
Json CurveJson(const platform::ProcessorReport& report,
               const std::vector<sysinfo::LatencyPoint>& curve,
               const std::vector<sysinfo::LatencyStep>& steps,
               const sysinfo::LatencyMemory& memory) {
    Json document = JsonDocument();
    Json points = Json::Array();
    for (const auto& p : curve) {
        Json point = Json::Object();
        point.Add("bytes", Json::Integer(static_cast<long long>(p.bytes)));
        point.Add("nsPerLoad", MeasuredNumber(p.nsPerLoad, 2));
        points.Push(std::move(point));
    }
    document.Add("curve", std::move(points));
    Json found = Json::Array();
    for (const auto& s : steps) {
        Json step = Json::Object();
        step.Add("bytes", Json::Integer(static_cast<long long>(s.bytes)));
        step.Add("fromNs", MeasuredNumber(s.fromNs, 2));
        step.Add("toNs", MeasuredNumber(s.toNs, 2));
        const platform::CacheInfo* cache = sysinfo::CacheAtStep(s, report.caches);
        // The member is there for every step, with null for one that matches no cache, so a reader
        // need not test for its presence.
        step.Add("cache", cache ? Json::String(sysinfo::CacheName(*cache)) : Json::Null());
        found.Push(std::move(step));
    }
    document.Add("steps", std::move(found));
    // Without huge pages the large blocks time page-table walks as well as memory.
    Json pages = Json::Object();
    pages.Add("blockBytes", Json::Integer(static_cast<long long>(memory.blockBytes)));
    pages.Add("hugePageBytes", Json::Integer(static_cast<long long>(memory.hugePageBytes)));
    // Derived from the size alone: a hugePageBytes of 0 gives false, and anything above 0, such as
    // 2097152, gives true.
    pages.Add("granted", Json::Bool(memory.hugePageBytes > 0));
    document.Add("hugePages", std::move(pages));
    // This mode does not measure the clock, so the processor section gets a default-constructed
    // measurement.
    document.Add("reported", ProcessorReportJson(report, sysinfo::ClockMeasurement{}));
    return document;
}

}  // namespace

int RunLatencyReport(const CommandLine& options) {
    ReportConsole console(stdout, stderr, isatty(STDERR_FILENO) == 1);
    // A plot that cannot be written is said before the seconds of measuring, not after them.
    if (!NamedFilesWritable({options.plotFile}, console)) return 1;
    const platform::ProcessorReport& report = platform::MachineProcessorReport();
    // The largest reported cache sets the range of blocks, so the curve can reach past it into
    // memory.
    const auto sizes = sysinfo::LatencyBlockSizes(report.caches.LargestBytes());
    // Nothing here sets it: the measurement takes a cancel flag, and this mode has no way to
    // cancel.
    std::atomic<bool> cancel{false};
    const auto progress = CurveProgress(console, sizes.size());
    // Filled in by the measurement through the pointer below; only the JSON form prints it.
    sysinfo::LatencyMemory memory;
    const auto curve = sysinfo::MeasureLatencyCurve(
        sizes, cancel, [&](const sysinfo::LatencyPoint& p) { progress(p.bytes); }, &memory);
    // An empty curve ends the run here, before step detection and output, so neither has to deal
    // with one.
    if (!CurveMeasured(console, !curve.empty(), "latency")) return 1;
    const auto steps = sysinfo::DetectLatencySteps(curve);
    if (options.json)
        console.Text(CurveJson(report, curve, steps, memory).Text());
    else
        PrintText(console, report, curve, steps);

    // Comes after the report, so a plot that fails still leaves the figures printed; its result is
    // the exit code. The scene is built inside the callback, and gets the largest planned block,
    // sizes.back(), rather than the last point of the curve.
    return WritePlotIfAsked(console, options.plotFile, [&] {
        return LatencyPlotScene(curve, ReportedCacheMarks(report.caches), steps, sizes.back(), 720,
                                440);
    });
}
