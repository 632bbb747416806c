/*
 * Renders a plot scene through a painter, and writes it to a file as PNG or SVG according to the
 * name's ending. Painting goes from back to front: background, lines, the single curve, the
 * series, the traces, the step rings and last the texts, so labels stay on top. The PNG route
 * paints into an image and encodes it in memory, while the SVG route takes its text from the scene
 * directly; both end in the same file writer.
 */
#include "app/charts/latency_plot_painter.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPainterPath>

#include "app/charts/latency_plot_svg.h"
#include "app/format/printable_text.h"

void PaintLatencyPlot(QPainter& painter, const PlotScene& scene) {
    // Pen, brush, font and render hint all change below; the matching restore gives the caller's
    // painter back as it came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, scene.width, scene.height), Qt::white);
    for (const PlotLine& line : scene.lines) {
        QPen pen(QColor(PlotInkColor(line.ink)), PlotLineWidth(line.ink));
        if (line.ink == PlotInk::Cache) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    }
    if (!scene.curve.empty()) {
        QPainterPath path(QPointF(scene.curve.front().x, scene.curve.front().y));
        for (const PlotPoint& p : scene.curve) path.lineTo(p.x, p.y);
        painter.setPen(QPen(QColor(PlotInkColor(PlotInk::Curve)), 2));
        painter.drawPath(path);
        painter.setBrush(QColor(PlotInkColor(PlotInk::Curve)));
        for (const PlotPoint& p : scene.curve) painter.drawEllipse(QPointF(p.x, p.y), 2, 2);
    }
    for (const PlotSeries& series : scene.series) {
        // Taking the front of an empty vector is undefined, and a series may have no points when
        // none of its figures could be plotted.
        if (series.points.empty()) continue;
        const QColor ink(PlotInkColor(series.ink));
        QPainterPath path(QPointF(series.points.front().x, series.points.front().y));
        for (const PlotPoint& p : series.points) path.lineTo(p.x, p.y);
        // The dots of the curve or of the previous series leave a solid brush behind, and drawPath
        // would fill the area under the line with it.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, 2));
        painter.drawPath(path);
        painter.setBrush(ink);
        for (const PlotPoint& p : series.points) painter.drawEllipse(QPointF(p.x, p.y), 2, 2);
    }
    // Clears the brush left by the last dots, so that traces are drawn as open lines.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(PlotInkColor(PlotInk::Curve)), 1.5));
    for (const std::vector<PlotPoint>& trace : scene.traces) {
        if (trace.empty()) continue;
        QPainterPath path(QPointF(trace.front().x, trace.front().y));
        for (const PlotPoint& p : trace) path.lineTo(p.x, p.y);
        painter.drawPath(path);
    }
    painter.setPen(QPen(QColor(PlotInkColor(PlotInk::Step)), 2));
    painter.setBrush(Qt::NoBrush);
    for (const PlotPoint& p : scene.steps) painter.drawEllipse(QPointF(p.x, p.y), 5, 5);

    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const PlotText& text : scene.texts) {
        const QString s = QString::fromStdString(text.text);
        const double w = metrics.horizontalAdvance(s);
        // Text is drawn from its left end, so the anchor becomes an offset: at a width of 40,
        // Middle gives -20, End -40 and Start 0.
        const double shift = text.anchor == PlotText::Anchor::Middle ? -w / 2
                             : text.anchor == PlotText::Anchor::End  ? -w
                                                                     : 0;
        painter.setPen(QColor(PlotInkColor(text.ink)));
        painter.save();
        // Moving the origin to the anchor before turning makes vertical text rotate about its own
        // anchor; the shift then runs along the turned baseline, so anchoring works the same in
        // both directions.
        painter.translate(text.at.x, text.at.y);
        if (text.vertical) painter.rotate(-90);
        painter.drawText(QPointF(shift, 0), s);
        painter.restore();
    }
    painter.restore();
}

QImage LatencyPlotImage(const PlotScene& scene) {
    // The cast drops a fractional part, so a scene 800.6 wide gives an image of 800 pixels.
    QImage image(static_cast<int>(scene.width), static_cast<int>(scene.height),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintLatencyPlot(painter, scene);
    return image;
}

namespace {

// Matches endings wholly in lower or upper case; a mixed one such as ".Png" fits neither and ends
// in the caller's error text.
bool EndsWith(const std::string& name, std::string_view lower, std::string_view upper) {
    return name.ends_with(lower) || name.ends_with(upper);
}

}  // namespace

std::string WriteLatencyPlot(const PlotScene& scene, const std::string& fileName,
                             const FileCalls& calls) {
    if (EndsWith(fileName, ".svg", ".SVG"))
        return WriteFileAtomically(fileName, LatencyPlotSvg(scene), calls);
    if (EndsWith(fileName, ".png", ".PNG")) {
        // Encoded in memory first, so that the file is written (and checked) in one place.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed encoding returns here, before the file writer is called.
        if (!LatencyPlotImage(scene).save(&buffer, "PNG")) return "cannot encode the plot as PNG";
        return WriteFileAtomically(
            fileName, std::string_view(png.constData(), std::size_t(png.size())), calls);
    }
    return "the plot's file name must end in .png or .svg, not '" + PrintableText(fileName) + "'";
}
