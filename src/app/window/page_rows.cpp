/*
 * Ties each printed row to its window controls and to the figure shown there. The row tables name
 * controls by string; RowLabel turns a label's name into its caption through the layout tables,
 * and the two report functions pair that label with a figure computed from values stored in the
 * form. Pairing is by index, so a row table and its list of figures must keep the same order. The
 * benchmark rows are copied from WorkloadControls and ThreadedControls.
 */
#include "app/window/page_rows.h"

#include "app/format/text_rows.h"
#include "app/window/form1.h"
#include "app/window/handlers/cpu_info_captions.h"
#include "app/window/layout_captions.h"
#include "app/window/page_texts.h"
#include "app/window/result_controls.h"
#include "bench/benchmark_run.h"
#include "bench/workload_records.h"

namespace {

// The benchmark's rows are those of the workload records: single-thread rows in run order, then
// the multi-thread twins by slot.
std::array<RowControls, WorkloadCount> SingleThreadRows() {
    std::array<RowControls, WorkloadCount> rows{};
    for (std::size_t i = 0; i < WorkloadCount; ++i) {
        const ResultControls& controls = WorkloadControls()[i];
        rows[i] = {controls.label, controls.value, controls.labelTail};
    }
    return rows;
}

std::array<RowControls, MtCount> MultiThreadRowsBySlot() {
    std::array<RowControls, MtCount> rows{};
    for (std::size_t i = 0; i < MtCount; ++i)
        rows[i] = {ThreadedControls[i].label, ThreadedControls[i].value};
    return rows;
}

// These arrays have static storage because BenchmarkGroups holds spans over them rather than
// copies.
const std::array<RowControls, WorkloadCount> StRows = SingleThreadRows();
const std::array<RowControls, MtCount> MultiThreadRows = MultiThreadRowsBySlot();

constexpr RowControls ScoreRows[] = {
    {"Label52", "Label56"},
    {"Label53", "Label57"},
    {"Label54", "Label58"},
    {"Label55", "Label59"},
};

}  // namespace

const std::array<RowControls, 12> CpuInfoRows{{
    {"Label1", "Panel4"},
    {"Label2", "Panel5"},
    {"Label3", "Panel6"},
    {"Label4", "Panel7"},
    {"Label7", "Panel11"},
    {"Label5", "Panel8"},
    {"Label8", "Panel9"},
    {"Label6", "Panel10"},
    {"Label9", "Panel12"},
    {"Label10", "Panel13"},
    {"Label11", "Panel14"},
    {"Label12", "Panel15"},
}};

const std::array<RowControls, 8> RamInfoRows{{
    {"Label17", "Panel17"},
    {"Label18", "Panel18"},
    {"Label19", "Panel19"},
    {"Label20", "Panel20"},
    {"Label21", "Panel21"},
    {"Label22", "Panel22"},
    {"Label23", "Panel23"},
    // The load percentage under the chart has no label beside it.
    {"", "Label24", "", "Memory load"},
}};

namespace {

// The figures of CpuInfoRows, in its order.
constexpr PageFigure CpuInfoPage::*CpuInfoValues[] = {
    &CpuInfoPage::name,    &CpuInfoPage::identifier, &CpuInfoPage::vendor,  &CpuInfoPage::features,
    &CpuInfoPage::l1Size,  &CpuInfoPage::l2Size,     &CpuInfoPage::cores,   &CpuInfoPage::clock,
    &CpuInfoPage::l1Speed, &CpuInfoPage::l2Speed,    &CpuInfoPage::memRead, &CpuInfoPage::memWrite,
};
// Catches a row added to one list alone, but not two entries swapped.
static_assert(std::size(CpuInfoValues) == std::tuple_size_v<decltype(CpuInfoRows)>);

}  // namespace

std::vector<FigureRow> CpuInfoReportRows(const TForm1& form) {
    const CpuInfoPage page =
        CpuInfoPageOf(form.startupFigures, form.activationFigures, ClockSeparator());
    std::vector<FigureRow> rows;
    for (std::size_t i = 0; i < CpuInfoRows.size(); ++i)
        rows.push_back({RowLabel(CpuInfoRows[i]), page.*CpuInfoValues[i]});
    return rows;
}

std::vector<FigureRow> RamInfoReportRows(const TForm1& form) {
    // Until the form has memory figures, all eight rows carry the not-refreshed text, so the
    // report keeps its shape.
    std::vector<PageFigure> values(RamInfoRows.size(),
                                   PageFigure::Text(std::string(kNotRefreshed)));
    if (form.ramInfoFigures) {
        const RamInfoPage page = RamInfoPageOf(*form.ramInfoFigures, ClockSeparator());
        // Six memory figures, then the clock at index 6 and the load at index 7: the order of
        // RamInfoRows, which the loop below walks with the same index.
        values.assign(page.figures.begin(), page.figures.end());
        values.push_back(page.clock);
        values.push_back(page.load);
    }
    std::vector<FigureRow> rows;
    for (std::size_t i = 0; i < RamInfoRows.size(); ++i)
        rows.push_back({RowLabel(RamInfoRows[i]), values[i]});
    return rows;
}

// The first AluCount single-thread rows form one group and the last FpuCount another, so the run
// order of the workload records decides which group a row falls in.
const std::array<GroupControls, 3> BenchmarkGroups{{
    {"GroupBox1", std::span(StRows).first<AluCount>(), GroupNames[0]},
    {"GroupBox2", std::span(StRows).last<FpuCount>(), GroupNames[1]},
    {"GroupBox3", MultiThreadRows, GroupNames[2]},
}};

const GroupControls SystemResults{"Label51", ScoreRows};

std::string RowLabel(const RowControls& row) {
    // An own label is used as it stands, without a caption lookup; otherwise an unknown name makes
    // LayoutCaption throw.
    std::string label =
        row.ownLabel.empty() ? Trimmed(LayoutCaption(row.label)) : std::string(row.ownLabel);
    // Each part is trimmed before joining, so "Digit" and "e   " give "Digit e" with one blank
    // between.
    if (!row.labelTail.empty()) label += " " + Trimmed(LayoutCaption(row.labelTail));
    return label;
}

std::string PageTitle(std::string_view tabSheet) {
    return Trimmed(LayoutCaption(tabSheet));
}
