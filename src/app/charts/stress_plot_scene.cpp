#include "app/charts/stress_plot_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr double MarginLeft = 64, MarginRight = 24, MarginTop = 28, MarginBottom = 44, BandGap = 34;

std::string Text(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A step of 1, 2 or 5 times a power of ten that cuts the span into about four.
double TickStep(double span) {
    const double rough = std::max(span, 1e-9) / 4;
    const double decade = std::pow(10, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * decade >= rough) return m * decade;
    }
    return 10 * decade;
}

struct Band {
    const char* title;
    const char* format;  // of the tick labels
    std::function<std::optional<double>(const StressSecond&)> value;
};

void DrawBand(PlotScene& scene, const Band& band, const std::vector<StressSecond>& timeline,
              double top, double bottom, double seconds) {
    const double left = MarginLeft, right = scene.width - MarginRight;
    double low = 0, high = 0;
    bool any = false;
    for (const StressSecond& s : timeline) {
        if (const auto v = band.value(s)) {
            low = any ? std::min(low, *v) : *v;
            high = any ? std::max(high, *v) : *v;
            any = true;
        }
    }
    const double step = TickStep(high - low > 0 ? high - low : std::max(high, 1.0));
    low = std::floor(low / step) * step;
    high = std::max(std::ceil(high / step) * step, low + step);
    const auto y = [&](double v) { return bottom - (v - low) / (high - low) * (bottom - top); };

    for (double v = low; v <= high + step / 2; v += step) {
        scene.lines.push_back({{left, y(v)}, {right, y(v)}, PlotInk::Grid});
        scene.texts.push_back({{left - 6, y(v) + 4}, Text(band.format, v), PlotText::Anchor::End});
    }
    scene.lines.push_back({{left, top}, {left, bottom}, PlotInk::Frame});
    scene.lines.push_back({{left, bottom}, {right, bottom}, PlotInk::Frame});
    scene.texts.push_back({{left, top - 8}, band.title});

    std::vector<PlotPoint> trace;
    for (const StressSecond& s : timeline) {
        const auto v = band.value(s);
        if (!v) continue;
        trace.push_back({left + s.endsAt / seconds * (right - left), y(*v)});
    }
    scene.traces.push_back(std::move(trace));
}

}  // namespace

PlotScene StressPlotScene(const std::vector<StressSecond>& timeline, double width, double height) {
    PlotScene scene;
    scene.width = width;
    scene.height = height;
    std::vector<Band> bands{
        {"Verified, GB/s", "%.1f",
         [](const StressSecond& s) -> std::optional<double> {
             if (s.seconds <= 0) return std::nullopt;
             return double(s.bytesVerified) / s.seconds / 1e9;
         }},
        {"Slowest thread's clock, MHz", "%.0f",
         [](const StressSecond& s) { return s.LowestClockMhz(); }},
    };
    if (std::any_of(timeline.begin(), timeline.end(),
                    [](const StressSecond& s) { return s.celsius.has_value(); })) {
        bands.push_back(
            {"Hottest sensor, \u00b0C", "%.0f", [](const StressSecond& s) { return s.celsius; }});
    }
    const double seconds = std::max(timeline.empty() ? 1.0 : timeline.back().endsAt, 1.0);
    const double bandHeight =
        (height - MarginTop - MarginBottom - BandGap * double(bands.size() - 1)) /
        double(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const double top = MarginTop + double(i) * (bandHeight + BandGap);
        DrawBand(scene, bands[i], timeline, top, top + bandHeight, seconds);
    }
    // The time axis under the last band.
    const double left = MarginLeft, right = width - MarginRight, bottom = height - MarginBottom;
    const double step = std::max(1.0, TickStep(seconds));
    for (double t = 0; t <= seconds + step / 2; t += step) {
        const double x = left + t / seconds * (right - left);
        scene.lines.push_back({{x, bottom}, {x, bottom + 4}, PlotInk::Frame});
        scene.texts.push_back({{x, bottom + 17}, Text("%.0f", t), PlotText::Anchor::Middle});
    }
    scene.texts.push_back(
        {{(left + right) / 2, height - 8}, "Seconds into the run", PlotText::Anchor::Middle});
    return scene;
}
