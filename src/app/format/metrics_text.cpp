/*
 * Builds gauge metrics as text by appending to one growing string. Gauge writes a family's two
 * header lines and remembers its name; each Sample overload turns its number into text and hands
 * it to Line, which writes the remembered name, the labels and the number. Gauge must therefore
 * come before the first Sample, or the line starts without a name.
 */
#include "app/format/metrics_text.h"

#include <charconv>
#include <cmath>

#include "app/format/printable_text.h"

namespace {

// HELP text escapes backslash and line feed.
std::string EscapedHelp(std::string_view help) {
    std::string text;
    for (const char c : help) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

}  // namespace

std::string EscapedLabelValue(std::string_view value) {
    std::string text;
    // A value that is not UTF-8 makes the collector refuse the whole file, not only its sample.
    for (const char c : WellFormedUtf8(value)) {
        // Testing single bytes is enough: in UTF-8 each byte of a longer sequence is 0x80 or
        // above.
        if (c == '\\')
            text += "\\\\";
        else if (c == '"')
            text += "\\\"";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

void MetricsText::Gauge(std::string_view name, std::string_view help) {
    name_ = std::string(name);
    text_ += "# HELP " + name_ + " " + EscapedHelp(help) + "\n";
    text_ += "# TYPE " + name_ + " gauge\n";
}

void MetricsText::Sample(std::int64_t value, const MetricLabels& labels) {
    Line(std::to_string(value), labels);
}

void MetricsText::Sample(std::uint64_t value, const MetricLabels& labels) {
    Line(std::to_string(value), labels);
}

void MetricsText::Sample(double value, const MetricLabels& labels) {
    // NaN and the infinities are handled first because to_chars would spell them "nan" and "inf".
    if (std::isnan(value)) return Line("NaN", labels);
    if (std::isinf(value)) return Line(value > 0 ? "+Inf" : "-Inf", labels);
    // The shortest text that reads back as the same double, whatever the locale.
    char number[32];
    const auto written = std::to_chars(number, number + sizeof number, value);
    Line(std::string_view(number, std::size_t(written.ptr - number)), labels);
}

void MetricsText::Line(std::string_view number, const MetricLabels& labels) {
    text_ += name_;
    // Without labels the braces are left out, as in "name 5"; two labels give name{a="x",b="y"} 5.
    if (!labels.empty()) {
        text_ += '{';
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (i > 0) text_ += ',';
            text_ += labels[i].first + "=\"" + EscapedLabelValue(labels[i].second) + "\"";
        }
        text_ += '}';
    }
    text_ += ' ';
    text_ += number;
    text_ += '\n';
}
