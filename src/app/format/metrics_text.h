#pragma once
// Text in Prometheus' classic text exposition format, the one node_exporter's textfile collector
// and `promtool check metrics` read: each family with # HELP and # TYPE, then its samples. Only
// gauges: every figure here is the value of one run, replaced by the next. Qt-free.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using MetricLabels = std::vector<std::pair<std::string, std::string>>;

class MetricsText {
  public:
    // Starts a gauge family; its samples follow.
    void Gauge(std::string_view name, std::string_view help);

    // A sample of the family begun last.
    void Sample(std::int64_t value, const MetricLabels& labels = {});
    void Sample(std::uint64_t value, const MetricLabels& labels = {});
    void Sample(double value, const MetricLabels& labels = {});

    const std::string& Text() const { return text_; }

  private:
    void Line(std::string_view number, const MetricLabels& labels);

    std::string text_;
    std::string name_;
};

// A label value with the format's escapes (backslash, double quote and line feed), its bytes that
// are not UTF-8 replaced by U+FFFD.
std::string EscapedLabelValue(std::string_view value);
