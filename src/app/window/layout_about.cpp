// Page "  About  ": the rights notice and the total-score formula.
#include "app/window/layout_about.h"

#include "app/window/layout_rows.h"

using namespace layout;

std::span<const ControlSpec> AboutLayout() {
    // Static because the returned span only points at the rows; they are built at the first call
    // and stay valid until the program ends.
    static const ControlSpec rows[] = {
        Frame("Panel2", "TabSheet3", 0, 0, 442, 161),
        Text("Label63", "Panel2", 104, 24,
             "(c) Kestrovia Multi Core developers. All rights reserved."),
        Text("Label66", "Panel2", 104, 112, "Result=(ALU*0,75+FPU*0,25)*0.35+MULTI*0,65"),
    };
    return rows;
}
