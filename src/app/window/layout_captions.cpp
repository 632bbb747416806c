/*
 * Searches the main window's tables in build order for a control name; the first match gives the
 * caption, no match throws.
 */
#include "app/window/layout_captions.h"

#include <stdexcept>

#include "app/window/main_window_layout.h"

std::string LayoutCaption(std::string_view control) {
    for (const auto table : MainWindowLayout()) {
        for (const ControlSpec& row : table)
            if (row.name == control) return row.caption;
    }
    throw std::logic_error("no control named " + std::string(control) + " in the window's layout");
}
