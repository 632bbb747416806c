/*
 * Builds figures whose number, unit and caption are set together. Whole writes its caption from
 * the number itself, while Decimal takes a finished caption and keeps number and unit only if
 * JsonDecimal accepts the digits.
 */
#include "app/format/page_figure.h"

#include <algorithm>

namespace {

bool AllDigits(std::string_view text) {
    // Empty text is refused explicitly, as all_of is true for it; this turns away "123456." and
    // ".5".
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits as a JSON number: digits, and a fraction after '.' if any; leading zeros dropped.
std::optional<std::string> JsonDecimal(std::string_view digits) {
    const std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    if (!AllDigits(whole)) return std::nullopt;
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    // The last digit stays even if it is zero: "000" gives "0", and "007.50" ends up as "7.50".
    std::string number(whole);
    if (point == std::string_view::npos) return number;
    const std::string_view fraction = digits.substr(point + 1);
    if (!AllDigits(fraction)) return std::nullopt;
    return number + "." + std::string(fraction);
}

}  // namespace

PageFigure PageFigure::Text(std::string text) {
    return {std::nullopt, {}, std::move(text)};
}

PageFigure PageFigure::Whole(std::int64_t value, std::string_view unit) {
    std::string number = std::to_string(value);
    std::string text = number;
    if (unit == "%")
        text += unit;
    else if (!unit.empty())
        text += " " + std::string(unit);
    return {std::move(number), std::string(unit), std::move(text)};
}

PageFigure PageFigure::Decimal(std::string_view digits, std::string_view unit, std::string text) {
    std::optional<std::string> number = JsonDecimal(digits);
    // Without a number the unit is dropped too.
    if (!number) return Text(std::move(text));
    return {std::move(number), std::string(unit), std::move(text)};
}
