/*
 * Ties the rows of the pages to controls by name and reads their captions from the form. The
 * tables hold names and a few fixed texts; CaptionOf looks a control up at each call, so a row
 * shows what the form shows at that moment. ReadRow joins label and value, and ReadRows keeps the
 * order of the table, which need not follow the numbers in the names.
 */
#include "app/report/page_rows.h"

#include <stdexcept>

#include "app/report/text_rows.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/page_control.h"

namespace {

// Writes the caption only when the widget is of this control type, so CaptionOf can chain the
// types with || and stop at the first that fits.
template <class Control>
bool Read(const QWidget* widget, QString& caption) {
    const auto* control = dynamic_cast<const Control*>(widget);
    if (control) caption = control->Caption();
    return control != nullptr;
}

constexpr RowControls AluRows[] = {
    {"Label26", "Panel25"}, {"Label27", "Panel26"}, {"Label28", "Panel27"},
    {"Label29", "Panel28"}, {"Label30", "Panel29"}, {"Label31", "Panel30"},
    {"Label32", "Panel31"}, {"Label33", "Panel32"},
};

// The last row has a third name, whose caption ReadRow appends to the label after a space.
constexpr RowControls FpuRows[] = {
    {"Label34", "Panel33"}, {"Label35", "Panel34"}, {"Label36", "Panel35"},
    {"Label38", "Panel36"}, {"Label39", "Panel37"}, {"Label37", "Panel38"},
    {"Label40", "Panel39"}, {"Label41", "Panel40", "Label42"},
};

constexpr RowControls MultiThreadRows[] = {
    {"Label43", "Panel42"}, {"Label44", "Panel43"}, {"Label45", "Panel44"},
    {"Label46", "Panel45"}, {"Label47", "Panel46"}, {"Label48", "Panel47"},
    {"Label49", "Panel48"}, {"Label50", "Panel49"},
};

constexpr RowControls ScoreRows[] = {
    {"Label52", "Label56"},
    {"Label53", "Label57"},
    {"Label54", "Label58"},
    {"Label55", "Label59"},
};

}  // namespace

const std::array<RowControls, 12> CpuInfoRows{{
    {"Label1", "Panel4"},   {"Label2", "Panel5"},   {"Label3", "Panel6"},
    {"Label4", "Panel7"},   {"Label7", "Panel11"},  {"Label5", "Panel8"},
    {"Label8", "Panel9"},   {"Label6", "Panel10"},  {"Label9", "Panel12"},
    {"Label10", "Panel13"}, {"Label11", "Panel14"}, {"Label12", "Panel15"},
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

const std::array<GroupControls, 3> BenchmarkGroups{{
    {"GroupBox1", AluRows, "ALU Speed"},
    {"GroupBox2", FpuRows, "FPU Speed"},
    {"GroupBox3", MultiThreadRows, "MultyThread Speed"},
}};

const GroupControls SystemResults{"Label51", ScoreRows};

std::string CaptionOf(const TForm& form, std::string_view control) {
    const auto* widget =
        form.findChild<QWidget*>(QString::fromUtf8(control.data(), qsizetype(control.size())));
    QString caption;
    // A missing control and one of an unlisted type both throw, so a wrong name in a table shows
    // at the first read and not as an empty cell.
    if (!widget || !(Read<TPanel>(widget, caption) || Read<TLabel>(widget, caption) ||
                     Read<TGroupBox>(widget, caption) || Read<TButton>(widget, caption) ||
                     Read<TTabSheet>(widget, caption))) {
        throw std::logic_error("no control with a caption named " + std::string(control));
    }
    return caption.toStdString();
}

PageRow ReadRow(const TForm& form, const RowControls& row) {
    // A row with its own label, such as "Memory load", does not look up its label control, whose
    // name may then be empty.
    std::string label = row.ownLabel.empty() ? Trimmed(CaptionOf(form, row.label))
                                             : std::string(row.ownLabel);
    if (!row.labelTail.empty()) label += " " + Trimmed(CaptionOf(form, row.labelTail));
    // The label was trimmed above; the value keeps its caption as it stands.
    return {std::move(label), CaptionOf(form, row.value)};
}

std::vector<PageRow> ReadRows(const TForm& form, std::span<const RowControls> rows) {
    std::vector<PageRow> read;
    for (const RowControls& row : rows) read.push_back(ReadRow(form, row));
    return read;
}

std::string PageTitle(const TForm& form, std::string_view tabSheet) {
    return Trimmed(CaptionOf(form, tabSheet));
}
