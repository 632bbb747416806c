/*
 * Turns doubles into short display text or JSON numbers, with "-" or null for a missing value.
 */
#include "app/format/figure_text.h"

#include <charconv>
#include <cmath>

#include "app/format/fixed_decimal.h"

std::string FigureText(double value) {
    // The size limit keeps very large values on one decimal: 1e15 gives "1000000000000000.0".
    return FixedDecimal(value, value == std::floor(value) && std::fabs(value) < 1e15 ? 0 : 1);
}

std::string PercentText(std::optional<double> fraction, bool signedPlus) {
    if (!fraction) return "-";
    const double percent = *fraction * 100;
    return (signedPlus && !std::signbit(percent) ? "+" : "") + FixedDecimal(percent, 1) + "%";
}

Json NumberJson(std::optional<double> value) {
    // JSON has no spelling for NaN or infinity, so these become null too.
    if (!value || !std::isfinite(*value)) return Json::Null();
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, *value);
    return Json::Number(std::string_view(text, std::size_t(written.ptr - text)));
}

Json FractionJson(std::optional<double> fraction) {
    if (!fraction) return Json::Null();
    return NumberJson(std::nearbyint(*fraction * 10000) / 10000);
}
