#pragma once
// Draws a latency plot scene with QPainter: in the curve window, and into a QImage for a PNG.
#include <QImage>
#include <string>

#include "app/charts/latency_plot_scene.h"
#include "app/files/atomic_file.h"

class QPainter;

void PaintLatencyPlot(QPainter& painter, const PlotScene& scene);

QImage LatencyPlotImage(const PlotScene& scene);

// Writes the scene as PNG or SVG, chosen by the file name's ending (the name's bytes as given),
// through the atomic writer. Empty when written; else why not (another ending, a full disk, ...),
// and the file is as it was.
std::string WriteLatencyPlot(const PlotScene& scene, const std::string& fileName,
                             const FileCalls& calls = SystemFileCalls());
