#pragma once
// The layout of a form as data: one row per control, read by one builder, the way a form file
// describes a form.
#include <span>

#include "toolkit/controls.h"
#include "toolkit/font.h"

class TForm;

enum class ControlKind { Panel, Label, Button, CheckBox, GroupBox, PageControl, TabSheet, Image };

struct ControlSpec {
    ControlKind kind;
    const char* name;
    const char* parent;       // nullptr: the form itself
    int x, y, width, height;  // for an auto-sized label, width and height 0
    const char* caption = "";
    FontSpec font = {};         // family nullptr: the parent's font
    Bevel inner = Bevel::None;  // panels
    Bevel outer = Bevel::None;  // panels
    bool checked = false;       // check boxes
    bool autoSize = true;       // labels
    // The row label(s) whose captions name this control to assistive tools: one control name,
    // or several separated by blanks. They must come earlier in the tables.
    const char* rowLabel = nullptr;
    // What assistive tools read: the name they read (nullptr: the caption, or the row labels);
    // a figure (a caption that is a reading: read-only text, reached by Tab); left unread.
    const char* readAs = nullptr;
    bool figure = false;
    bool unread = false;

    // The row with its row label(s) set, by the names the window's tables give them. A panel or
    // label so labelled is a figure.
    constexpr ControlSpec LabelledBy(const char* labels) const {
        ControlSpec row = *this;
        row.rowLabel = labels;
        return row;
    }
    constexpr ControlSpec ReadAs(const char* readName) const {
        ControlSpec row = *this;
        row.readAs = readName;
        return row;
    }
    // A figure without a row label; give it a name with ReadAs.
    constexpr ControlSpec Figure() const {
        ControlSpec row = *this;
        row.figure = true;
        return row;
    }
    constexpr ControlSpec Unread() const {
        ControlSpec row = *this;
        row.unread = true;
        return row;
    }
};

// Creates the controls in order, each under its parent (looked up by name among those already
// created). Throws std::logic_error for an unknown parent.
void BuildControls(TForm& form, std::span<const ControlSpec> rows);
