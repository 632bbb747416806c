#include "app/charts/plot_room.h"

#include <algorithm>
#include <cmath>

namespace {

// The renderers' face: 11 pixels, about 9 above the baseline and 3 below.
constexpr double Ascent = 10, Descent = 3;
// A step's ring (radius 5, drawn 2 wide) as a box.
constexpr double Ring = 6;

// Advances in the 11-pixel sans faces, wide side: capitals and digits of DejaVu Sans run to about
// 0.86 em (M, W), lower case to 0.98 em (m, w), punctuation and blanks to about 0.4 em.
double CharWidth(unsigned char c) {
    if (c == 'm' || c == 'w' || c == 'M' || c == 'W') return 10.8;
    if (c >= 'A' && c <= 'Z') return 8.5;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) return 7.2;
    if (c >= 0x80) return c >= 0xC0 ? 9 : 0;  // one guess per UTF-8 character (its lead byte)
    return 4.5;
}

// Liang-Barsky: whether the segment enters the box.
bool SegmentEnters(const PlotBox& box, PlotPoint a, PlotPoint b) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

bool PolylineClear(const std::vector<PlotPoint>& points, const PlotBox& box) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlotPoint& a = points[i];
        const PlotPoint& b = i + 1 < points.size() ? points[i + 1] : points[i];
        if (box.Crossed(a, b)) return false;
    }
    return true;
}

}  // namespace

bool PlotBox::Overlaps(const PlotBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

bool PlotBox::Inside(const PlotBox& area) const {
    return left >= area.left && right <= area.right && top >= area.top && bottom <= area.bottom;
}

bool PlotBox::Crossed(PlotPoint a, PlotPoint b) const {
    // A point drawn as a dot of radius 2: the box grown by that much.
    const PlotBox grown{left - 2, top - 2, right + 2, bottom + 2};
    return SegmentEnters(grown, a, b);
}

double PlotTextWidth(const std::string& text) {
    double width = 0;
    for (const char c : text) width += CharWidth(static_cast<unsigned char>(c));
    return width;
}

PlotBox PlotTextBox(const PlotText& text) {
    const double width = PlotTextWidth(text.text);
    const double start = text.anchor == PlotText::Anchor::Middle ? -width / 2
                         : text.anchor == PlotText::Anchor::End  ? -width
                                                                 : 0;
    // Turned a quarter left, the text runs upwards from its baseline point.
    if (text.vertical)
        return {text.at.x - Ascent, text.at.y - start - width, text.at.x + Descent,
                text.at.y - start};
    return {text.at.x + start, text.at.y - Ascent, text.at.x + start + width, text.at.y + Descent};
}

bool ClearOfScene(const PlotScene& scene, const PlotBox& box) {
    if (!PolylineClear(scene.curve, box)) return false;
    for (const PlotSeries& series : scene.series)
        if (!PolylineClear(series.points, box)) return false;
    for (const auto& trace : scene.traces)
        if (!PolylineClear(trace, box)) return false;
    for (const PlotPoint& step : scene.steps)
        if (box.Overlaps({step.x - Ring, step.y - Ring, step.x + Ring, step.y + Ring}))
            return false;
    return std::none_of(scene.texts.begin(), scene.texts.end(),
                        [&](const PlotText& t) { return PlotTextBox(t).Overlaps(box); });
}

bool PlaceText(PlotScene& scene, PlotText text, const std::vector<PlotPoint>& candidates,
               const PlotBox& area) {
    for (const PlotPoint& at : candidates) {
        text.at = at;
        const PlotBox box = PlotTextBox(text);
        if (box.Inside(area) && ClearOfScene(scene, box)) {
            scene.texts.push_back(std::move(text));
            return true;
        }
    }
    return false;
}
