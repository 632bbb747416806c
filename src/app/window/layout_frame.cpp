// The main window's own children: the page area, the status line and the CLOSE button.
#include "app/window/layout_frame.h"

#include "app/window/form1.h"
#include "app/window/layout_rows.h"

using namespace layout;

std::span<const ControlSpec> FrameLayout() {
    static const ControlSpec rows[] = {
        Frame("Panel1", nullptr, 0, 0, 457, 532),
        Pages("PageControl1", "Panel1", 2, 6, 450, 193),
        Page("TabSheet1", "PageControl1", "CPU Info"),
        Page("TabSheet2", "PageControl1", "Ram Info"),
        Page("TabSheet3", "PageControl1", "  About  "),
        Pages("PageControl2", "Panel1", 3, 200, 448, 329),
        Page("TabSheet4", "PageControl2", "CPU Benchmark"),
        Page("TabSheet5", "PageControl2", " Diagnostic "),
        // The status line.
        Frame("Panel41", nullptr, 0, 536, 457, 17, Bevel::None, Bevel::Lowered,
              FontSpec{"MS Sans Serif", 11, true, false, colors::Red}),
        Text("Label25", "Panel41", 8, 1,
             "Close all programms for more clear results and click \"RUN\" ",
             FontSpec{"Microsoft Sans Serif", 13, true, false, colors::Black})
            .ReadAs("Status")
            .Figure(),
        // Created after Panel1 so that it lies above the page area whichever page is shown.
        Button("Button2", nullptr, 376, 496, "CLOSE"),
    };
    return rows;
}

FrameControls BindFrame(const TForm& form) {
    return {form.Find<TLabel>("Label25"),
            form.Find<TButton>("Button2"),
            form.Find<TPageControl>("PageControl1"),
            form.Find<TPageControl>("PageControl2"),
            form.Find<TTabSheet>("TabSheet1"),
            form.Find<TTabSheet>("TabSheet2"),
            form.Find<TTabSheet>("TabSheet3"),
            form.Find<TTabSheet>("TabSheet4"),
            form.Find<TTabSheet>("TabSheet5")};
}
