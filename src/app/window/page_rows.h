#pragma once
// Which controls of the main window make up each row the report prints: a row label and the
// control showing its value. The report takes labels and page titles from the window's layout
// tables and the figures from the values the window's captions are made from, never from a widget.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/format/page_figure.h"
#include "app/format/text_rows.h"

class TForm1;

struct RowControls {
    std::string_view label;           // the row label
    std::string_view value;           // the panel or label showing the value
    std::string_view labelTail = {};  // a second label continuing the first ("Digit" "e   ")
    // For a value without a row label of its own in the window, the report's name for it.
    std::string_view ownLabel = {};
};

// A row's label as the window's layout gives it, without blanks at either end.
std::string RowLabel(const RowControls& row);

// The title of a page, by its tab sheet's name: the tab's caption without blanks at either end.
std::string PageTitle(std::string_view tabSheet);

extern const std::array<RowControls, 12> CpuInfoRows;
extern const std::array<RowControls, 8> RamInfoRows;

// The two pages' rows as the report prints them: each label as the window's layout gives it, each
// figure made from the values the window set its captions from (page_texts.h), never read back.
std::vector<FigureRow> CpuInfoReportRows(const TForm1& form);
std::vector<FigureRow> RamInfoReportRows(const TForm1& form);

// The benchmark's result groups in run order, and the system results under their title label.
struct GroupControls {
    std::string_view box;  // the group box, or the title label of the system results
    std::span<const RowControls> rows;
    // The group's name in JSON and in the result history. Fixed, since the multi-thread group's
    // caption reads "Multi Thread Speed" until a run sets "MultyThread Speed: N".
    std::string_view key = {};
};
extern const std::array<GroupControls, 3> BenchmarkGroups;
extern const GroupControls SystemResults;
