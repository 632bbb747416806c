/*
 * Wraps a curve's measurement in its common steps: a progress callback that counts the sizes, the
 * end of the progress line with a warning on failure, and the plot file, whose failure becomes
 * exit code 1.
 */
#include "app/modes/curve_run.h"

#include <memory>

#include "app/charts/latency_plot_painter.h"
#include "app/files/console.h"
#include "sysinfo/processor_notes.h"

std::function<void(std::uint64_t bytes)> CurveProgress(ReportConsole& console, std::size_t points) {
    // Shared, because std::function may copy the callback and every copy must go on from the same
    // count.
    auto done = std::make_shared<int>(0);
    return [&console, points, done](std::uint64_t bytes) {
        ++*done;
        console.Progress(ProgressBar(*done, static_cast<int>(points)) + " " +
                         sysinfo::ByteSizeText(bytes));
    };
}

bool CurveMeasured(ReportConsole& console, bool measured, std::string_view curve) {
    // Ended before the warning, which would otherwise run into the progress line.
    console.EndProgress();
    if (!measured)
        console.Warning("kestrovia: the " + std::string(curve) +
                        " curve could not be measured (out of memory?)");
    return measured;
}

int WritePlotIfAsked(ReportConsole& console, const std::string& file,
                     const std::function<PlotScene()>& scene) {
    if (file.empty()) return 0;
    if (const std::string error = WriteLatencyPlot(scene(), file); !error.empty()) {
        console.Warning("kestrovia: " + error);
        return 1;
    }
    return 0;
}
