#pragma once
// One figure of a page as a value: its number and unit where it is a measurement, and the text
// the window shows. Made once from the measurement, so that the window's caption, the text report
// and the JSON document cannot disagree and nothing has to read a number back out of a caption.
// Qt-free.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct PageFigure {
    std::optional<std::string> number;  // a JSON number ("2048", "2098.06"); none for a text
    std::string unit;                   // "Kbyte", "Mb/s", "%", "Mhz"; empty for none
    std::string text;                   // as the window shows it

    // A text that is not a measurement ("N/A", "Dual Core", "AuthenticAMD").
    static PageFigure Text(std::string text);
    // A whole number and its unit, shown as "1234 Mb/s", "37%" or, without a unit, "5666".
    static PageFigure Whole(std::int64_t value, std::string_view unit = {});
    // A decimal written with '.' (the clock's shown digits) and its text with the user's
    // separator; a figure that is not a plain decimal ("123456.") keeps its text only.
    static PageFigure Decimal(std::string_view digits, std::string_view unit, std::string text);
};

// One row of a page as a value: its label and its figure.
struct FigureRow {
    std::string label;  // without blanks at either end
    PageFigure figure;
};
