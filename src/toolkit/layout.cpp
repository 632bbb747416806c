/*
 * Turns a table of rows into live widgets in one pass: each row finds its parent, gets its control
 * from a switch on its kind, and is then named, styled, labelled and placed. The object name given
 * to one control is what later rows search the form for, so a parent or row label must stand
 * before the rows that use it. A reference that cannot be resolved throws std::logic_error, and
 * the controls built until then stay in the form.
 */
#include "toolkit/layout.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/accessible.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/page_control.h"

namespace {

// The search goes through all levels below the form, so a row can name a parent nested inside a
// panel or a tab page.
QWidget* ParentOf(TForm& form, const ControlSpec& row) {
    if (!row.parent) return &form;
    auto* parent = form.findChild<QWidget*>(QString::fromUtf8(row.parent));
    if (!parent) {
        throw std::logic_error(std::string("control ") + row.name + ": unknown parent " +
                               row.parent);
    }
    return parent;
}

// The page control creates the page itself and adds its tab, so a sheet cannot hang under any
// other kind of widget.
TTabSheet* AddTabSheet(QWidget* parent, const ControlSpec& row) {
    auto* pageControl = dynamic_cast<TPageControl*>(parent);
    if (!pageControl) {
        throw std::logic_error(std::string("tab sheet ") + row.name + ": parent " +
                               (row.parent ? row.parent : "(form)") + " is no page control");
    }
    return pageControl->AddPage(QString::fromUtf8(row.name), QString::fromUtf8(row.caption));
}

// A family of nullptr keeps the parent's font and text colour, as a control that takes its
// parent's font does.
void ApplyFont(QWidget& control, const FontSpec& font) {
    if (!font.family) return;
    control.setFont(MakeFont(font));
    QPalette colours = control.palette();
    // Which role a control draws its text in depends on its kind, so the colour goes to all three.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        colours.setColor(role, font.color);
    }
    control.setPalette(colours);
}

QWidget* Create(QWidget* parent, const ControlSpec& row) {
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
        case ControlKind::Panel: {
            auto* panel = new TPanel(parent);
            panel->SetBevels(row.inner, row.outer);
            panel->SetCaption(caption);
            return panel;
        }
        case ControlKind::Label: {
            auto* label = new TLabel(parent);
            label->SetAutoSize(row.autoSize);
            label->SetCaption(caption);
            return label;
        }
        case ControlKind::Button: {
            auto* button = new TButton(parent);
            button->SetCaption(caption);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new TCheckBox(parent);
            box->SetCaption(caption);
            box->SetChecked(row.checked);
            return box;
        }
        case ControlKind::GroupBox: {
            auto* box = new TGroupBox(parent);
            box->SetCaption(caption);
            return box;
        }
        case ControlKind::PageControl:
            return new TPageControl(parent);
        case ControlKind::TabSheet:
            return AddTabSheet(parent, row);
        case ControlKind::Image:
            return new TImage(parent);
    }
    // Reached only by a value outside the enumeration, since every case above returns.
    throw std::logic_error(std::string("control ") + row.name + ": unknown kind");
}

// The labels keep the order of the blank-separated list. Empty parts are dropped, so doubled
// blanks do no harm, and one unknown name throws before any label is applied.
void NameAfter(TForm& form, QWidget& control, const ControlSpec& row) {
    if (!row.rowLabel) return;
    std::vector<TLabel*> labels;
    const QStringList names =
        QString::fromUtf8(row.rowLabel).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        auto* label = form.findChild<TLabel*>(name);
        if (!label) {
            throw std::logic_error(std::string("control ") + row.name + ": unknown row label " +
                                   name.toStdString());
        }
        labels.push_back(label);
    }
    NameAfterRowLabels(control, labels);
}

}  // namespace

void BuildControls(TForm& form, std::span<const ControlSpec> rows) {
    for (const ControlSpec& row : rows) {
        QWidget* control = Create(ParentOf(form, row), row);
        control->setObjectName(QString::fromUtf8(row.name));
        ApplyFont(*control, row.font);  // before sizing: an auto-sized label measures in it
        NameAfter(form, *control, row);
        if (row.readAs) control->setAccessibleName(QString::fromUtf8(row.readAs));
        if (row.figure) MakeFigure(*control);
        if (row.unread) LeaveUnread(*control);
        // Leaving here also skips show(), which would make a page visible that the stack keeps
        // hidden.
        if (row.kind == ControlKind::TabSheet) continue;  // the page control places its pages
        auto* label = dynamic_cast<TLabel*>(control);
        // An auto-sized label keeps its own size; the row's width and height are ignored.
        if (label && label->AutoSize()) {
            label->move(row.x, row.y);
        } else {
            control->setGeometry(row.x, row.y, row.width, row.height);
        }
        // A child added to a window already on screen stays hidden until it is shown.
        control->show();
    }
}
