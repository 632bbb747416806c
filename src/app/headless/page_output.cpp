/*
 * Turns labelled rows into aligned text or JSON, and words the warnings for start-up sources that
 * could not be read. Figure rows are reduced to plain rows first, so both kinds share one layout.
 */
#include "app/headless/page_output.h"

#include "app/files/console.h"
#include "app/format/text_rows.h"
#include "app/window/form1.h"

// All labels are gathered first, because the column width must be known before the first row is
// printed.
void PrintPage(ReportConsole& console, std::string_view title, const std::vector<PageRow>& rows) {
    console.Line(title);
    std::vector<std::string> labels;
    for (const PageRow& row : rows) labels.push_back(row.label);
    const std::size_t width = LabelWidth(labels);
    for (const PageRow& row : rows) console.Line(AlignedRow(row.label, row.value, width));
}

void PrintPage(ReportConsole& console, std::string_view title, const std::vector<FigureRow>& rows) {
    std::vector<PageRow> text;
    for (const FigureRow& row : rows) text.push_back({row.label, row.figure.text});
    PrintPage(console, title, text);
}

Json RowsJson(const std::vector<FigureRow>& rows) {
    Json object = Json::Object();
    for (const FigureRow& row : rows) object.Add(JsonKey(row.label), FigureJson(row.figure));
    return object;
}

// Only one colon is removed, so "A::" becomes "A:".
std::string JsonKey(std::string_view label) {
    if (label.ends_with(':')) label.remove_suffix(1);
    return Trimmed(label);
}

std::vector<std::string> UnreadSourceWarnings(const TForm1& form) {
    std::vector<std::string> warnings;
    // Absent memory figures give no warning; only figures that exist but are incomplete do.
    if (const auto& ram = form.ramInfoFigures) {
        if (!ram->memory.Complete())
            warnings.push_back(
                "the memory status could not be read in full (/proc/meminfo, "
                "/proc/self/status); its missing figures show N/A");
    }
    const ActivationFigures& activation = form.activationFigures;
    // Before activation, a missing description is not reported.
    if (activation.activated && !activation.description)
        warnings.push_back(
            "the processor description could not be read (/proc/cpuinfo); CPU Name, "
            "Family Id and Vendor show N/A");
    return warnings;
}
