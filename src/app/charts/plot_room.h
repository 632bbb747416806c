#pragma once
// Where the texts of a chart lie, as the renderers draw them (an 11-pixel sans face), and where a
// note finds room: clear of every curve, of the other texts and inside its chart. Qt-free.
#include <string>
#include <vector>

#include "app/charts/latency_plot_scene.h"

struct PlotBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Overlaps(const PlotBox& other) const;
    bool Inside(const PlotBox& area) const;
    // Whether the segment from a to b passes through the box.
    bool Crossed(PlotPoint a, PlotPoint b) const;
};

// The advance of a text in the renderers' face, taken wide: no glyph of the program's faces at
// that size is wider than the estimate.
double PlotTextWidth(const std::string& text);

// The box a text covers, from a little above its ascent to its descent.
PlotBox PlotTextBox(const PlotText& text);

// Whether the box is clear of the scene's curves (the latency curve, the measured series, the
// traces), of its step marks and of its texts.
bool ClearOfScene(const PlotScene& scene, const PlotBox& box);

// The first of `candidates` (baseline points for `text` with its anchor) whose box lies inside
// `area` and clear of the scene; nothing when none does.
bool PlaceText(PlotScene& scene, PlotText text, const std::vector<PlotPoint>& candidates,
               const PlotBox& area);
