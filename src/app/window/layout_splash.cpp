// The splash window: the picture, the product name and the progress brackets.
#include "app/window/layout_splash.h"

#include "app/window/layout_rows.h"

using namespace layout;

std::span<const ControlSpec> SplashLayout() {
    const FontSpec bracket = Tahoma(13, colors::Blue, true);
    static const ControlSpec rows[] = {
        // Its caption is covered by the picture.
        Result("Panel1", nullptr, 0, 0, 273, 201, "preparing..."),
        Picture("Image1", "Panel1", 2, 2, 270, 196).Unread(),  // decorative
        Text("Label2", "Panel1", 24, 80, "Kestrovia Multi Core", Tahoma(21, colors::Navy, true)),
        Text("Label1", "Panel1", 104, 175, "preparing ...", Tahoma(11, colors::Navy, true)),
        // Auto-sized: the start-up measurements append one dot per step, growing to the right.
        Text("Label3", "Panel1", 88, 176, "[", bracket),
        Text("Label4", "Panel1", 176, 176, "]", bracket),
    };
    return rows;
}
