#pragma once
// A stress run's timeline as a picture, in the plain shapes of the latency plot so that its
// renderers draw it as PNG or SVG: verified throughput, the slowest thread's clock and, where the
// kernel offers one, the hottest temperature, each in its own band over the same seconds. Qt-free.
#include <vector>

#include "app/charts/latency_plot_scene.h"
#include "diag/stress_watch.h"

PlotScene StressPlotScene(const std::vector<StressSecond>& timeline, double width, double height);
