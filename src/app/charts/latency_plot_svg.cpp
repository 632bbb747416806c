/*
 * Writes a PlotScene as SVG text, appending element after element to one string. The order is the
 * stacking order, since SVG paints later elements over earlier ones: background, straight lines,
 * curves, step rings, then texts on top. Coordinates go in as they are, because the scene's y also
 * grows downwards and the viewBox has the scene's own size.
 */
#include "app/charts/latency_plot_svg.h"

#include "app/format/fixed_decimal.h"

namespace {

std::string Num(double v) {
    return FixedDecimal(v, 1);
}

std::string Escaped(const std::string& text) {
    std::string out;
    // One pass over the characters, so the ampersand of an entity just written is not escaped
    // again. Bytes of multi-byte UTF-8 characters pass through unchanged, as the declared encoding
    // expects.
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string LatencyPlotSvg(const PlotScene& scene) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        Num(scene.width) + "\" height=\"" + Num(scene.height) + "\" viewBox=\"0 0 " +
        Num(scene.width) + " " + Num(scene.height) +
        "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    // An SVG has no background of its own; without this the page behind would show through.
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    for (const PlotLine& line : scene.lines) {
        // The width is written only where it differs from 1, SVG's default; the comparison is
        // exact because PlotLineWidth returns constants.
        svg +=
            "<line x1=\"" + Num(line.from.x) + "\" y1=\"" + Num(line.from.y) + "\" x2=\"" +
            Num(line.to.x) + "\" y2=\"" + Num(line.to.y) + "\" stroke=\"" + PlotInkColor(line.ink) +
            "\"" +
            (PlotLineWidth(line.ink) != 1 ? " stroke-width=\"" + Num(PlotLineWidth(line.ink)) + "\""
                                          : "") +
            (line.ink == PlotInk::Cache ? " stroke-dasharray=\"5,3\"" : "") + "/>\n";
    }
    if (!scene.curve.empty()) {
        // Without fill="none" SVG would fill the area under the polyline with black.
        svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" +
               std::string(PlotInkColor(PlotInk::Curve)) + "\" points=\"";
        for (const PlotPoint& p : scene.curve) svg += Num(p.x) + "," + Num(p.y) + " ";
        svg += "\"/>\n";
        // The dots also make a curve of one point visible, for which a polyline draws nothing.
        for (const PlotPoint& p : scene.curve)
            svg += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) + "\" r=\"2\" fill=\"" +
                   PlotInkColor(PlotInk::Curve) + "\"/>\n";
    }
    // Traces are thinner than the curve and get no dots.
    for (const std::vector<PlotPoint>& trace : scene.traces) {
        svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"" +
               std::string(PlotInkColor(PlotInk::Curve)) + "\" points=\"";
        for (const PlotPoint& p : trace) svg += Num(p.x) + "," + Num(p.y) + " ";
        svg += "\"/>\n";
    }
    for (const PlotSeries& series : scene.series) {
        if (series.points.empty()) continue;
        const std::string ink = PlotInkColor(series.ink);
        svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + ink + "\" points=\"";
        for (const PlotPoint& p : series.points) svg += Num(p.x) + "," + Num(p.y) + " ";
        svg += "\"/>\n";
        for (const PlotPoint& p : series.points)
            svg += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) + "\" r=\"2\" fill=\"" + ink +
                   "\"/>\n";
    }
    for (const PlotPoint& p : scene.steps)
        svg += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) +
               "\" r=\"5\" fill=\"none\" stroke-width=\"2\" stroke=\"" +
               PlotInkColor(PlotInk::Step) + "\"/>\n";
    for (const PlotText& text : scene.texts) {
        const char* anchor = text.anchor == PlotText::Anchor::Middle ? "middle"
                             : text.anchor == PlotText::Anchor::End  ? "end"
                                                                     : "start";
        svg += "<text x=\"" + Num(text.at.x) + "\" y=\"" + Num(text.at.y) + "\" text-anchor=\"" +
               anchor + "\" fill=\"" + PlotInkColor(text.ink) + "\"";
        // Turned about the text's own baseline point, so x, y and the anchor keep their meaning;
        // without a centre it would swing around the picture's origin. PlotTextBox reckons with
        // the same turn when notes look for room.
        if (text.vertical)
            svg += " transform=\"rotate(-90 " + Num(text.at.x) + " " + Num(text.at.y) + ")\"";
        svg += ">" + Escaped(text.text) + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}
