#pragma once
// Draws a latency plot scene with QPainter: in the curve window, and into a QImage for a PNG.
#include <QImage>
#include <QString>

#include "app/latency/latency_plot_scene.h"

class QPainter;

void PaintLatencyPlot(QPainter& painter, const PlotScene& scene);

QImage LatencyPlotImage(const PlotScene& scene);

// Writes the scene as PNG or SVG, chosen by the file name's ending; false with error set when the
// name has another ending or the file cannot be written.
bool WriteLatencyPlot(const PlotScene& scene, const QString& fileName, QString& error);
