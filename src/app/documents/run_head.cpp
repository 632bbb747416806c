/*
 * Provides the text, JSON and table layout shared by the listings of stored runs. Text meant for a
 * terminal passes through PrintableText, while the JSON takes the stored strings as they are.
 * AlignedTable measures all cells first and then lays out each line through Columns.
 */
#include "app/documents/run_head.h"

#include <algorithm>

#include "app/format/printable_text.h"
#include "app/format/text_rows.h"
#include "history/machine_pattern.h"

namespace {

// Left-aligned columns, two blanks apart.
std::string Columns(const std::vector<std::pair<std::string, std::size_t>>& cells) {
    std::string line = "  ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& [text, width] = cells[i];
        line += text;
        // The last cell gets no padding, so lines do not end in blanks. A text 3 wide in a column
        // of 8 is followed by 5 + 2 = 7 blanks, and one wider than its column still gets 2; the
        // check also keeps the unsigned subtraction from wrapping.
        if (i + 1 < cells.size())
            line += std::string((width > TextWidth(text) ? width - TextWidth(text) : 0) + 2, ' ');
    }
    return line;
}

}  // namespace

std::string MachineText(const history::Machine& m) {
    return PrintableText(history::MachineDescription(m));
}

// An empty importedAt marks a run that was not imported.
std::string SourceText(const std::string& source, const std::string& importedAt) {
    return PrintableText(source) + (importedAt.empty() ? "" : " (imported)");
}

Json MachineJson(const history::Machine& m) {
    Json machine = Json::Object();
    machine.Add("processor", Json::String(m.processorName));
    machine.Add("logicalProcessors", Json::Integer(m.logicalProcessors));
    machine.Add("physicalMemoryBytes", Json::Integer(std::int64_t(m.physicalMemory)));
    machine.Add("kernel", Json::String(m.kernelRelease));
    // Absent for runs stored before they were kept, and the hash where the id was unreadable.
    if (!m.hostName.empty()) machine.Add("hostName", Json::String(m.hostName));
    if (!m.machineId.empty()) machine.Add("machineId", Json::String(m.machineId));
    return machine;
}

std::vector<std::string> AlignedTable(const std::vector<std::string>& heading,
                                      const std::vector<std::vector<std::string>>& rows) {
    // There is one width per heading cell, so a row may be shorter than the heading but must not
    // be longer, since widths is indexed by the row's cells without a check.
    std::vector<std::size_t> widths(heading.size(), 0);
    const auto widen = [&widths](const std::vector<std::string>& row) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], TextWidth(row[c]));
    };
    // The heading counts towards the widths too: "Run" above "7" makes that column 3 wide.
    widen(heading);
    for (const auto& row : rows) widen(row);
    const auto line = [&widths](const std::vector<std::string>& row) {
        std::vector<std::pair<std::string, std::size_t>> cells;
        for (std::size_t c = 0; c < row.size(); ++c) cells.emplace_back(row[c], widths[c]);
        return Columns(cells);
    };
    std::vector<std::string> lines{line(heading)};
    for (const auto& row : rows) lines.push_back(line(row));
    return lines;
}
