/*
 * Splits a caption into a JSON-ready number and a unit by consuming it from the left: sign, whole
 * digits, an optional fraction, then the unit from what remains. A part that does not fit rejects
 * the whole caption.
 */
#include "app/format/caption_number.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUnitChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/';
}

// Leading digits of text, removed from it.
std::string_view TakeDigits(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// An empty string means there is no unit, while nullopt rejects the caption: "37%" passes, "37 %"
// does not.
std::optional<std::string> ReadUnit(std::string_view rest) {
    if (rest.empty()) return std::string();
    if (rest == "%") return std::string(rest);
    if (rest.size() < 2 || rest.front() != ' ') return std::nullopt;
    rest.remove_prefix(1);
    for (const char c : rest) {
        if (!IsUnitChar(c)) return std::nullopt;
    }
    return std::string(rest);
}

}  // namespace

// With ',' as the separator, "-007,50 Mb/s" gives the number "-7.50" and the unit "Mb/s".
std::optional<CaptionNumber> ReadCaptionNumber(std::string_view caption,
                                               std::string_view decimalSeparator) {
    std::string_view rest = caption;
    std::string number;
    if (rest.starts_with('-')) {
        number = "-";
        rest.remove_prefix(1);
    }
    std::string_view whole = TakeDigits(rest);
    if (whole.empty()) return std::nullopt;
    // JSON numbers have no leading zeros.
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    number += whole;
    // The empty separator is ruled out first, since any text starts with it.
    const std::size_t separator = rest.starts_with('.') ? 1
                                  : !decimalSeparator.empty() && rest.starts_with(decimalSeparator)
                                      ? decimalSeparator.size()
                                      : 0;
    if (separator > 0) {
        rest.remove_prefix(separator);
        const std::string_view fraction = TakeDigits(rest);
        if (fraction.empty()) return std::nullopt;
        number += '.';
        number += fraction;
    }
    auto unit = ReadUnit(rest);
    if (!unit) return std::nullopt;
    // Only a bare "-0" loses its sign; "-0.5" keeps it.
    if (number == "-0") number = "0";
    return CaptionNumber{std::move(number), std::move(*unit)};
}
