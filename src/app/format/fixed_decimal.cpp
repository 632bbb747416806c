#include "app/format/fixed_decimal.h"

#include <charconv>
#include <cmath>

std::string FixedDecimal(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    char text[400];  // the widest double in fixed notation, with room for the decimals
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}
