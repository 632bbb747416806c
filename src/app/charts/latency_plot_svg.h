#pragma once
// A latency plot scene as an SVG document. Qt-free.
#include <string>

#include "app/charts/latency_plot_scene.h"

std::string LatencyPlotSvg(const PlotScene& scene);
