/*
 * Formats figures for people and for JSON. The text functions show at most one decimal, while
 * NumberJson writes the shortest digits that read back as the same double, and null for a missing,
 * infinite or NaN value.
 */
#include "app/output/figure_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string FigureText(double value) {
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.1f", value);
    }
    return text;
}

std::string PercentText(std::optional<double> fraction, bool signedPlus) {
    if (!fraction) return "-";
    char text[32];
    std::snprintf(text, sizeof text, signedPlus ? "%+.1f%%" : "%.1f%%", *fraction * 100);
    return text;
}

Json NumberJson(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return Json::Null();
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, *value);
    return Json::Number(std::string_view(text, std::size_t(written.ptr - text)));
}

Json FractionJson(std::optional<double> fraction) {
    if (!fraction) return Json::Null();
    // Four decimals of the fraction are two of the percentage: 0.123456 gives 1235 / 10000 =
    // 0.1235.
    return NumberJson(std::nearbyint(*fraction * 10000) / 10000);
}
