/*
 * Turns the seconds of a stress run into the lines, texts and traces of a PlotScene.
 * StressPlotScene picks the bands, shares the height evenly among them and calls DrawBand for
 * each. DrawBand reads its figure through the band's value function, fits an axis to it with
 * TicksOver and appends grid, frame, title and trace. The bands and the time axis below them use
 * one length in seconds, so a moment has the same x in each.
 */
#include "app/charts/stress_plot_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr double MarginLeft = 64, MarginRight = 24, MarginTop = 28, MarginBottom = 44, BandGap = 34;
// A tick label's height and a little air.
constexpr double LabelPitch = 15;
// A band's axis spans at least this share of its mean either side: a clock that wanders by 20 MHz
// is drawn flat, not as a climb across the band.
constexpr double LeastHalfSpan = 0.05;
// A second shorter than this (the run's last, cut by its end) holds too few verified segments for
// a rate; its clock and temperature still count.
constexpr double ShortestRateSeconds = 0.5;

// The value with as many decimals as the step needs, so that ticks a step apart read apart.
std::string TickText(double value, double step) {
    // A step of 0.2 has a logarithm near -0.7, floored to -1, hence one decimal; a step of 20
    // gives none. The 1e-9 keeps a step such as 0.001 from gaining a decimal when its logarithm
    // comes out a hair below the whole number.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    char text[32];
    // A tick meant as zero can come out as a tiny negative sum and would print as "-0".
    std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value) < step / 2 ? 0.0 : value);
    return text;
}

struct Ticks {
    double low = 0, high = 1, step = 1;
};

// Ticks at 1, 2 or 5 times a power of ten over low..high, at most `most` of them.
Ticks TicksOver(double low, double high, int most) {
    // The floor keeps the logarithm finite when low equals high. For 3800..4200 with at most 6
    // ticks, rough is 400 / 5 = 80 and the search starts at step 10: 10, 20 and 50 give 41, 21 and
    // 9 ticks, then 100 gives 5 and is returned.
    const double span = std::max(high - low, 1e-9);
    const double rough = span / std::max(most - 1, 1);
    double step = std::pow(10, std::floor(std::log10(rough)));
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double candidate = m * step;
            const double from = std::floor(low / candidate) * candidate;
            // At least one step above from, so that DrawBand can divide by the axis's span.
            const double to = std::max(std::ceil(high / candidate) * candidate, from + candidate);
            if (std::llround((to - from) / candidate) + 1 <= most) return {from, to, candidate};
        }
        step *= 10;
    }
}

int MostTicks(double length) {
    return std::max(2, static_cast<int>(length / LabelPitch) + 1);
}

struct Band {
    const char* title;
    std::function<std::optional<double>(const StressSecond&)> value;
};

void DrawBand(PlotScene& scene, const Band& band, const std::vector<StressSecond>& timeline,
              double top, double bottom, double seconds) {
    const double left = MarginLeft, right = scene.width - MarginRight;
    double low = 0, high = 0, sum = 0;
    int count = 0;
    for (const StressSecond& s : timeline) {
        if (const auto v = band.value(s)) {
            // The first reading replaces the starting zeros, which would otherwise stretch a band
            // of clocks down to 0.
            low = count ? std::min(low, *v) : *v;
            high = count ? std::max(high, *v) : *v;
            sum += *v;
            ++count;
        }
    }
    const double mean = count ? sum / count : 0;
    // Readings of 3990 to 4010 around a mean of 4000 widen to 3800..4200. A mean of zero has no
    // share to take, so a flat or empty band gets an axis one unit high instead.
    if (mean != 0) {
        low = std::min(low, mean - std::abs(mean) * LeastHalfSpan);
        high = std::max(high, mean + std::abs(mean) * LeastHalfSpan);
    } else if (high <= low) {
        high = low + 1;
    }
    const Ticks ticks = TicksOver(low, high, MostTicks(bottom - top));
    const auto y = [&](double v) {
        return bottom - (v - ticks.low) / (ticks.high - ticks.low) * (bottom - top);
    };

    const long long steps = std::llround((ticks.high - ticks.low) / ticks.step);
    for (long long i = 0; i <= steps; ++i) {
        const double v = ticks.low + static_cast<double>(i) * ticks.step;
        scene.lines.push_back({{left, y(v)}, {right, y(v)}, PlotInk::Grid});
        scene.texts.push_back(
            {{left - 6, y(v) + 4}, TickText(v, ticks.step), PlotText::Anchor::End});
    }
    scene.lines.push_back({{left, top}, {left, bottom}, PlotInk::Frame});
    scene.lines.push_back({{left, bottom}, {right, bottom}, PlotInk::Frame});
    scene.texts.push_back({{left, top - 8}, band.title});

    std::vector<PlotPoint> trace;
    for (const StressSecond& s : timeline) {
        const auto v = band.value(s);
        // A second without a reading leaves no point, rather than one at zero.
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
        {"Verified, GB/s",
         [](const StressSecond& s) -> std::optional<double> {
             if (s.seconds < ShortestRateSeconds) return std::nullopt;
             return double(s.bytesVerified) / s.seconds / 1e9;
         }},
        {"Slowest thread's clock, MHz", [](const StressSecond& s) { return s.LowestClockMhz(); }},
    };
    if (std::any_of(timeline.begin(), timeline.end(),
                    [](const StressSecond& s) { return s.celsius.has_value(); })) {
        bands.push_back(
            {"Hottest sensor, \u00b0C", [](const StressSecond& s) { return s.celsius; }});
    }
    // At least one second, so that an empty timeline does not lead to a division by zero.
    const double seconds = std::max(timeline.empty() ? 1.0 : timeline.back().endsAt, 1.0);
    // At height 400 two bands are (400 - 28 - 44 - 34) / 2 = 147 high each: 28..175 and 209..356,
    // the second ending on the time axis.
    const double bandHeight =
        (height - MarginTop - MarginBottom - BandGap * double(bands.size() - 1)) /
        double(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const double top = MarginTop + double(i) * (bandHeight + BandGap);
        DrawBand(scene, bands[i], timeline, top, top + bandHeight, seconds);
    }
    // The time axis under the last band.
    const double left = MarginLeft, right = width - MarginRight, bottom = height - MarginBottom;
    const Ticks time =
        TicksOver(0, seconds, std::max(2, static_cast<int>((right - left) / 40) + 1));
    // Only the step is used, raised to a whole second; the ticks stop at the run's end, not at
    // time.high. For 60 seconds over 712 units, at most 18 ticks are allowed and the step is 5.
    const double step = std::max(1.0, time.step);
    for (double t = 0; t <= seconds + 1e-9; t += step) {
        const double x = left + t / seconds * (right - left);
        scene.lines.push_back({{x, bottom}, {x, bottom + 4}, PlotInk::Frame});
        scene.texts.push_back({{x, bottom + 17}, TickText(t, step), PlotText::Anchor::Middle});
    }
    scene.texts.push_back(
        {{(left + right) / 2, height - 8}, "Seconds into the run", PlotText::Anchor::Middle});
    return scene;
}
