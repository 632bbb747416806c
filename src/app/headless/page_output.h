#pragma once
// A page's rows as text lines and as JSON members.
#include <string>
#include <string_view>
#include <vector>

#include "app/format/json.h"
#include "app/window/page_rows.h"

class ReportConsole;
class TForm1;

// A page: its title, then its rows with the values in one column.
void PrintPage(ReportConsole& console, std::string_view title, const std::vector<PageRow>& rows);

void PrintPage(ReportConsole& console, std::string_view title, const std::vector<FigureRow>& rows);

// An object with one member per row: the label as key, the figure by FigureJson.
Json RowsJson(const std::vector<FigureRow>& rows);

// A row label as a JSON key: the label without a trailing colon ("ALU Score:" -> "ALU Score").
std::string JsonKey(std::string_view label);

// One line for each source the start-up pages could not read (/proc/meminfo, /proc/cpuinfo),
// whose figures show "N/A"; without the program's name.
std::vector<std::string> UnreadSourceWarnings(const TForm1& form);
