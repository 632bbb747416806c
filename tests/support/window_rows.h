#pragma once
// The main window's rows as its widgets show them, for tests that check the report against the
// window: the program itself never reads a caption back.
#include <QString>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/format/text_rows.h"
#include "app/window/page_rows.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/page_control.h"

namespace window_rows_detail {
template <class Control>
inline bool Read(const QWidget* widget, QString& caption) {
    const auto* control = dynamic_cast<const Control*>(widget);
    if (control) caption = control->Caption();
    return control != nullptr;
}

}  // namespace window_rows_detail

// The caption of a panel, label, group box, button or page, in UTF-8; throws std::logic_error when
// the window has no such control.
inline std::string CaptionOf(const TForm& form, std::string_view control) {
    const auto* widget =
        form.findChild<QWidget*>(QString::fromUtf8(control.data(), qsizetype(control.size())));
    QString caption;
    if (!widget || !(window_rows_detail::Read<TPanel>(widget, caption) ||
                     window_rows_detail::Read<TLabel>(widget, caption) ||
                     window_rows_detail::Read<TGroupBox>(widget, caption) ||
                     window_rows_detail::Read<TButton>(widget, caption) ||
                     window_rows_detail::Read<TTabSheet>(widget, caption))) {
        throw std::logic_error("no control with a caption named " + std::string(control));
    }
    return caption.toStdString();
}

inline PageRow ReadRow(const TForm& form, const RowControls& row) {
    std::string label =
        row.ownLabel.empty() ? Trimmed(CaptionOf(form, row.label)) : std::string(row.ownLabel);
    if (!row.labelTail.empty()) label += " " + Trimmed(CaptionOf(form, row.labelTail));
    return {std::move(label), CaptionOf(form, row.value)};
}

inline std::vector<PageRow> ReadRows(const TForm& form, std::span<const RowControls> rows) {
    std::vector<PageRow> read;
    for (const RowControls& row : rows) read.push_back(ReadRow(form, row));
    return read;
}
