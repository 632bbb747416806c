#pragma once
// What the curve modes (--latency, --bandwidth) share around their measurement: the progress bar
// over the block sizes, the message when nothing could be measured, and the plot when asked for.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/charts/latency_plot_scene.h"

class ReportConsole;

// Progress of a curve of `points` block sizes: call it with the size of each block measured.
std::function<void(std::uint64_t bytes)> CurveProgress(ReportConsole& console, std::size_t points);

// After the measurement: ends the progress line; false, with the reason said, when nothing could
// be measured ("latency", "bandwidth").
bool CurveMeasured(ReportConsole& console, bool measured, std::string_view curve);

// The plot into `file` when one was asked for (the scene is made only then): 0, or 1 with the
// error said.
int WritePlotIfAsked(ReportConsole& console, const std::string& file,
                     const std::function<PlotScene()>& scene);
