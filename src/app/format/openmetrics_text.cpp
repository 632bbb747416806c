/*
 * Builds metric families as text in one growing string and closes a copy of it on request. Family
 * writes the header lines and sets the name that later samples carry, so it must run before the
 * first Sample. The Sample overloads differ only in how they turn the number into text; Line then
 * joins name, labels and number.
 */
#include "app/format/openmetrics_text.h"

#include <charconv>
#include <cmath>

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
    // Only these three characters change; other bytes pass through as they are, so the value
    // should already be valid UTF-8.
    for (const char c : value) {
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

void OpenMetricsText::Family(std::string_view name, Type type, std::string_view help,
                             std::string_view unit) {
    const char* typeName = type == Type::Gauge     ? "gauge"
                           : type == Type::Counter ? "counter"
                                                   : "info";
    text_ += "# TYPE " + std::string(name) + " " + typeName + "\n";
    // The name is written as given, so ending it in the unit is left to the caller.
    if (!unit.empty()) text_ += "# UNIT " + std::string(name) + " " + std::string(unit) + "\n";
    text_ += "# HELP " + std::string(name) + " " + EscapedHelp(help) + "\n";
    // A counter family "runs" has samples named "runs_total", while its header lines keep plain
    // "runs"; a gauge's samples use the family name unchanged.
    sampleName_ = std::string(name) + (type == Type::Counter ? "_total"
                                       : type == Type::Info  ? "_info"
                                                             : "");
}

void OpenMetricsText::Sample(std::int64_t value, const MetricLabels& labels) {
    Line(std::to_string(value), labels);
}

void OpenMetricsText::Sample(std::uint64_t value, const MetricLabels& labels) {
    Line(std::to_string(value), labels);
}

void OpenMetricsText::Sample(double value, const MetricLabels& labels) {
    if (std::isnan(value)) return Line("NaN", labels);
    if (std::isinf(value)) return Line(value > 0 ? "+Inf" : "-Inf", labels);
    // The shortest text that reads back as the same double, whatever the locale.
    char number[32];
    // The shortest form of a double takes at most 24 characters, so 32 always hold it and the
    // error code needs no test.
    const auto written = std::to_chars(number, number + sizeof number, value);
    Line(std::string_view(number, std::size_t(written.ptr - number)), labels);
}

void OpenMetricsText::Line(std::string_view number, const MetricLabels& labels) {
    text_ += sampleName_;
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

std::string OpenMetricsText::Text() const {
    // The end mark goes on the returned copy only, so samples can still be added after a call.
    return text_ + "# EOF\n";
}
