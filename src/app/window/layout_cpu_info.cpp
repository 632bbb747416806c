// Page "CPU Info": processor identification, cache sizes and speed figures.
#include "app/window/layout_cpu_info.h"

#include "app/window/form1.h"
#include "app/window/layout_rows.h"

using namespace layout;

// The table is built on the first call and kept for the life of the program, so the returned span
// stays valid after the function ends. Later calls return the same rows.
std::span<const ControlSpec> CpuInfoLayout() {
    const FontSpec f = Navy11();
    // Panel3 comes first because the later rows name it as parent, and each label precedes the
    // panel that cites it in LabelledBy. The columns are placed by hand: a left value panel ends
    // at 72 + 145 = 217, short of the right-hand labels at 224, and a right one ends at 280 + 121
    // = 401, so the notes at 400 start at its edge. Moving or widening one column means checking
    // the next.
    static const ControlSpec rows[] = {
        Frame("Panel3", "TabSheet1", 0, 0, 441, 161, Bevel::Raised, Bevel::Lowered, f),
        Text("Label1", "Panel3", 8, 8, "CPU Name", f),
        Result("Panel4", "Panel3", 72, 8, 361, 17, "N/A", f).LabelledBy("Label1"),
        Text("Label2", "Panel3", 8, 24, "Family Id", f),
        Result("Panel5", "Panel3", 72, 23, 361, 17, "N/A", f).LabelledBy("Label2"),
        Text("Label3", "Panel3", 8, 48, "Vendor", f),
        Result("Panel6", "Panel3", 72, 48, 361, 17, "N/A", f).LabelledBy("Label3"),
        Text("Label4", "Panel3", 8, 64, "Features", f),
        Result("Panel7", "Panel3", 72, 63, 361, 17, "N/A", f).LabelledBy("Label4"),
        // Two rows side by side, read across: cache or core figure, speed figure, its note (the
        // speed figures come from 32-bit reads), each note read with its row's name.
        Text("Label7", "Panel3", 8, 88, "Cache L1 D", f),
        Result("Panel11", "Panel3", 72, 88, 145, 17, "N/A", f).LabelledBy("Label7"),
        Text("Label9", "Panel3", 224, 88, "L1 Speed", f),
        Result("Panel12", "Panel3", 280, 88, 121, 17, "N/A", f).LabelledBy("Label9"),
        FixedText("Label13", "Panel3", 400, 88, 33, 13, "*32bit", f).ReadAs("L1 Speed *32bit"),
        Text("Label5", "Panel3", 8, 104, "Cache L2", f),
        Result("Panel8", "Panel3", 72, 103, 145, 17, "N/A", f).LabelledBy("Label5"),
        Text("Label10", "Panel3", 224, 104, "L2 Speed", f),
        Result("Panel13", "Panel3", 280, 103, 121, 17, "N/A", f).LabelledBy("Label10"),
        Text("Label14", "Panel3", 400, 104, "*32bit", f).ReadAs("L2 Speed *32bit"),
        Text("Label8", "Panel3", 8, 120, "Core Num", f),
        Result("Panel9", "Panel3", 72, 118, 145, 17, "N/A", f).LabelledBy("Label8"),
        Text("Label11", "Panel3", 224, 120, "Mem read", f),
        Result("Panel14", "Panel3", 280, 118, 121, 17, "N/A", f).LabelledBy("Label11"),
        Text("Label15", "Panel3", 400, 120, "*32bit", f).ReadAs("Mem read *32bit"),
        Text("Label6", "Panel3", 8, 136, "Core Speed", f),
        Result("Panel10", "Panel3", 72, 133, 145, 17, "N/A", f).LabelledBy("Label6"),
        Text("Label12", "Panel3", 224, 136, "Mem write", f),
        Result("Panel15", "Panel3", 280, 133, 121, 17, "N/A", f).LabelledBy("Label12"),
        Text("Label16", "Panel3", 400, 136, "*32bit", f).ReadAs("Mem write *32bit"),
    };
    return rows;
}

CpuInfoControls BindCpuInfo(const TForm& form) {
    const auto panel = [&form](const char* name) { return form.Find<TPanel>(name); };
    // The initialisers fill the struct by position, so their order is that of its fields, not of
    // the panel numbers: Panel11 (L1 size) comes before Panel8 (L2 size). CpuInfoRows in
    // page_rows.cpp lists the panels in the same order.
    return {panel("Panel4"),  panel("Panel5"),  panel("Panel6"),  panel("Panel7"),
            panel("Panel11"), panel("Panel8"),  panel("Panel9"),  panel("Panel10"),
            panel("Panel12"), panel("Panel13"), panel("Panel14"), panel("Panel15")};
}
