#pragma once
// Text in the OpenMetrics exposition format, as Prometheus and node_exporter's textfile collector
// read it: metric families with # TYPE, # HELP and # UNIT, their samples, and # EOF. Qt-free.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using MetricLabels = std::vector<std::pair<std::string, std::string>>;

class OpenMetricsText {
  public:
    enum class Type { Gauge, Counter, Info };

    // Starts a family. `name` is the family's name: a counter's samples add "_total" to it, an
    // info's "_info"; with a unit the name must end in "_<unit>".
    void Family(std::string_view name, Type type, std::string_view help,
                std::string_view unit = {});

    // A sample of the family begun last.
    void Sample(std::int64_t value, const MetricLabels& labels = {});
    void Sample(std::uint64_t value, const MetricLabels& labels = {});
    void Sample(double value, const MetricLabels& labels = {});

    // Everything so far, closed by "# EOF".
    std::string Text() const;

  private:
    void Line(std::string_view number, const MetricLabels& labels);

    std::string text_;
    std::string sampleName_;
};

// A label value with OpenMetrics' escapes: backslash, double quote and line feed.
std::string EscapedLabelValue(std::string_view value);
