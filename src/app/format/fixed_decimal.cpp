/*
 * Formats numbers through std::to_chars, which ignores the locale.
 */
#include "app/format/fixed_decimal.h"

#include <charconv>
#include <cmath>

std::string FixedDecimal(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // The largest double has 309 digits before the point; with sign and point that is 311, leaving
    // 89 characters for decimals.
    char text[400];  // the widest double in fixed notation, with room for the decimals
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

std::string BinarySizeText(unsigned long long bytes) {
    if (bytes >= (1ull << 30)) return FixedDecimal(double(bytes) / double(1ull << 30), 1) + " GiB";
    if (bytes >= (1ull << 20) || bytes == 0)
        return FixedDecimal(double(bytes) / double(1ull << 20), 1) + " MiB";
    // Sizes under 1024 land here as well: 512 gives "0.5 KiB".
    return FixedDecimal(double(bytes) / 1024.0, 1) + " KiB";
}
