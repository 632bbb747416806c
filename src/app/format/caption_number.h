#pragma once
// Reads a caption as a number when it is one: a plain decimal, alone or followed by its unit
// ("5666", "1234 Mb/s", "2048 Kbyte", "37%", "2450.5 Mhz"). Everything else is text. Qt-free.
#include <optional>
#include <string>
#include <string_view>

struct CaptionNumber {
    std::string number;  // as a JSON number: "-12", "2450.5"
    std::string unit;    // "Mb/s", "%", ...; empty for a bare number
};

// The decimal separator is '.' or decimalSeparator, the one of the locale that wrote the caption
// (the clock follows the user's locale: ",", or "٫" in Arabic, in UTF-8); the window never groups
// digits. A unit is one word of letters and '/' after one blank, or "%" right after the digits.
std::optional<CaptionNumber> ReadCaptionNumber(std::string_view caption,
                                               std::string_view decimalSeparator = ".");
