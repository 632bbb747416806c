// The interface of a panel or a label, after what its caption is: a figure, a label, or a pane.
#include <QAccessible>
#include <QFontMetrics>

#include "toolkit/accessible.h"
#include "toolkit/accessible_parts.h"
#include "toolkit/controls.h"

namespace {

// Where the caption's first character is drawn, in the control's coordinates.
QPoint CaptionOrigin(const QWidget& control, const QString& caption) {
    const auto* panel = dynamic_cast<const TPanel*>(&control);
    if (!panel) return {0, 0};  // a label draws from its top-left corner
    const int bevels =
        int(panel->BevelInner() != Bevel::None) + int(panel->BevelOuter() != Bevel::None);
    const QRect inner = panel->rect().adjusted(bevels, bevels, -bevels, -bevels);
    const QFontMetrics metrics(panel->font());
    return {inner.left() + (inner.width() - metrics.horizontalAdvance(caption)) / 2,
            inner.top() + (inner.height() - metrics.height()) / 2};
}

// What a control is to assistive tools is asked each time, not fixed when its interface is first
// made: the layout makes a control a figure after creating it, and an interface may exist by then.
//
// A figure is a read-only, single-line text field (no cursor to move, nothing to select) whose text
// is the caption. Its name is the accessible name the layout gave it; a figure with row labels has
// none of its own: its labels name it through the labelled-by relation, which a screen reader reads
// as "label, read only, text", and the row's nodes keep distinct names.
//
// Any other label is read by its accessible name or else its caption without padding blanks; a
// panel that holds controls is a pane.
class CaptionAccessible : public ReadableWidget, public QAccessibleTextInterface {
  public:
    explicit CaptionAccessible(QWidget* control)
        : ReadableWidget(control, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && Figure()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return ReadableWidget::interface_cast(type);
    }

    QAccessible::Role role() const override {
        if (Figure()) return QAccessible::EditableText;
        return childCount() > 0 ? QAccessible::Pane : QAccessible::StaticText;
    }

    QAccessible::State state() const override {
        QAccessible::State s = ReadableWidget::state();
        if (Figure()) {
            s.readOnly = true;
            s.editable = false;
        }
        return s;
    }

    QString text(QAccessible::Text t) const override {
        const QString name = widget()->accessibleName();
        if (Figure()) {
            if (t == QAccessible::Name)
                return RowLabelControls(*widget()).isEmpty() ? name : QString();
            if (t == QAccessible::Value) return Caption();
        } else if (t == QAccessible::Name) {
            return name.isEmpty() ? Caption().trimmed() : name;
        }
        return ReadableWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
        if (!(match & QAccessible::Label)) return found;
        for (QWidget* label : RowLabelControls(*widget())) {
            if (QAccessibleInterface* labelling = QAccessible::queryAccessibleInterface(label)) {
                found.append({labelling, QAccessible::Label});
            }
        }
        return found;
    }

    QString text(int startOffset, int endOffset) const override {
        const QString caption = Caption();
        if (endOffset < 0 || endOffset > caption.size()) endOffset = int(caption.size());
        startOffset = qBound(0, startOffset, endOffset);
        return caption.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Caption().size()); }
    QRect characterRect(int offset) const override {
        const QString caption = Caption();
        if (offset < 0 || offset >= caption.size()) return {};
        const QFontMetrics metrics(widget()->font());
        const QPoint origin = CaptionOrigin(*widget(), caption);
        const QRect local(origin.x() + metrics.horizontalAdvance(caption.left(offset)), origin.y(),
                          metrics.horizontalAdvance(caption.mid(offset, 1)), metrics.height());
        return {widget()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int i = 0; i < characterCount(); ++i) {
            if (characterRect(i).contains(point)) return i;
        }
        return -1;
    }
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    void selection(int /*index*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

  private:
    bool Figure() const { return IsFigure(*widget()); }
    QString Caption() const { return CaptionOf(*widget()); }
};

}  // namespace

QAccessibleInterface* MakeCaptionAccessible(QWidget* control) {
    return new CaptionAccessible(control);
}

QString CaptionOf(const QWidget& control) {
    if (const auto* panel = dynamic_cast<const TPanel*>(&control)) return panel->Caption();
    if (const auto* label = dynamic_cast<const TLabel*>(&control)) return label->Caption();
    return {};
}
