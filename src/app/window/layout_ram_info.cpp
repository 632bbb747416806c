// Page "Ram Info": memory status figures and the load chart.
#include "app/window/layout_ram_info.h"

#include "app/window/form1.h"
#include "app/window/layout_rows.h"

using namespace layout;

// The font is used only while the first call builds the static rows; later calls hand out a span
// over the same array.
std::span<const ControlSpec> RamInfoLayout() {
    const FontSpec f = Navy11();
    // The picture is 121 by 100, while the load chart is laid out for 146 columns and 101 rows, so
    // a surface of the picture's size shows columns 0 to 120 and rows 0 to 99.
    static const ControlSpec rows[] = {
        Frame("Panel16", "TabSheet2", 0, 0, 441, 161, Bevel::Raised, Bevel::Lowered, f),
        Text("Label17", "Panel16", 8, 8, "Virtual memory", f),
        Result("Panel17", "Panel16", 120, 8, 121, 17, "N/D", f).LabelledBy("Label17"),
        Text("Label18", "Panel16", 8, 24, "Virtual mem. in use", f),
        Result("Panel18", "Panel16", 120, 23, 121, 17, "N/D", f).LabelledBy("Label18"),
        Text("Label19", "Panel16", 8, 48, "Size of pagefile", f),
        Result("Panel19", "Panel16", 120, 48, 121, 17, "N/D", f).LabelledBy("Label19"),
        Text("Label20", "Panel16", 8, 64, "Pagefile in use", f),
        Result("Panel20", "Panel16", 120, 63, 121, 17, "N/D", f).LabelledBy("Label20"),
        Text("Label21", "Panel16", 8, 88, "Physical memory", f),
        Result("Panel21", "Panel16", 120, 88, 121, 17, "N/D", f).LabelledBy("Label21"),
        Text("Label22", "Panel16", 8, 104, "Physical mem. in use", f),
        Result("Panel22", "Panel16", 120, 103, 121, 17, "N/D", f).LabelledBy("Label22"),
        Text("Label23", "Panel16", 8, 128, "Core realtime clock", f),
        Result("Panel23", "Panel16", 120, 128, 121, 17, "N/D", f).LabelledBy("Label23"),
        // The load chart and its figure.
        Frame("Panel24", "Panel16", 256, 8, 171, 137, Bevel::Raised, Bevel::Lowered, f),
        Picture("Image1", "Panel24", 24, 16, 121, 100).ReadAs("Memory load chart"),
        Text("Label24", "Panel24", 24, 118, "N/D", Tahoma(11, colors::Navy, true))
            .ReadAs("Memory load")
            .Figure(),
    };
    return rows;
}

RamInfoControls BindRamInfo(const TForm& form) {
    const auto panel = [&form](const char* name) { return form.Find<TPanel>(name); };
    // The inner braces group the six memory panels as total and in-use pairs: virtual memory,
    // pagefile, physical memory. RamInfoPageOf lists its figures in this same order, so the two
    // must change together. The clock panel, load label and chart image follow by position.
    return {{panel("Panel17"), panel("Panel18"), panel("Panel19"), panel("Panel20"),
             panel("Panel21"), panel("Panel22")},
            panel("Panel23"),
            form.Find<TLabel>("Label24"),
            form.Find<TImage>("Image1")};
}
