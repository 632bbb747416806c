#pragma once
// Row builders and fonts shared by the page tables, so that each table reads like a form file:
// one line per control.
#include <span>

#include "toolkit/layout.h"

namespace layout {

inline FontSpec Tahoma(int pixelSize, const QColor& color, bool bold = false, bool italic = false) {
    return FontSpec{"Tahoma", pixelSize, bold, italic, color};
}

// The captions of most pages are navy Tahoma 11 px.
inline FontSpec Navy11() {
    return Tahoma(11, colors::Navy);
}

// A caption-less panel holding other controls.
inline ControlSpec Frame(const char* name, const char* parent, int x, int y, int width, int height,
                         Bevel inner = Bevel::Raised, Bevel outer = Bevel::Lowered,
                         FontSpec font = {}) {
    return {ControlKind::Panel, name, parent, x, y, width, height, "", font, inner, outer};
}

// A result panel: bevelled, caption centred.
inline ControlSpec Result(const char* name, const char* parent, int x, int y, int width, int height,
                          const char* caption, FontSpec font = {}) {
    return {ControlKind::Panel, name,          parent, x, y, width, height, caption, font,
            Bevel::Raised,      Bevel::Lowered};
}

// An auto-sized, transparent label.
inline ControlSpec Text(const char* name, const char* parent, int x, int y, const char* caption,
                        FontSpec font = {}) {
    return {ControlKind::Label, name, parent, x, y, 0, 0, caption, font};
}

// A label of fixed size.
inline ControlSpec FixedText(const char* name, const char* parent, int x, int y, int width,
                             int height, const char* caption, FontSpec font = {}) {
    ControlSpec row{ControlKind::Label, name, parent, x, y, width, height, caption, font};
    row.autoSize = false;
    return row;
}

inline ControlSpec Button(const char* name, const char* parent, int x, int y, const char* caption) {
    return {ControlKind::Button, name, parent, x, y, 65, 25, caption};
}

inline ControlSpec Check(const char* name, const char* parent, int x, int y, int width,
                         const char* caption, bool checked, FontSpec font = {}) {
    ControlSpec row{ControlKind::CheckBox, name, parent, x, y, width, 17, caption, font};
    row.checked = checked;
    return row;
}

inline ControlSpec Group(const char* name, const char* parent, int x, int y, int width, int height,
                         const char* caption, FontSpec font = {}) {
    return {ControlKind::GroupBox, name, parent, x, y, width, height, caption, font};
}

inline ControlSpec Picture(const char* name, const char* parent, int x, int y, int width,
                           int height) {
    return {ControlKind::Image, name, parent, x, y, width, height};
}

inline ControlSpec Pages(const char* name, const char* parent, int x, int y, int width,
                         int height) {
    return {ControlKind::PageControl, name, parent, x, y, width, height};
}

// A page of a page control; the caption is its tab's text.
inline ControlSpec Page(const char* name, const char* pageControl, const char* caption) {
    return {ControlKind::TabSheet, name, pageControl, 0, 0, 0, 0, caption};
}

}  // namespace layout
