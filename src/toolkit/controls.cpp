#include "toolkit/controls.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "toolkit/accessible.h"
#include "toolkit/accessible_parts.h"
#include "toolkit/application.h"

namespace {

// A 1-px rectangle outline over the pixels of `rect`, edges included.
void Outline(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

// One classic 1-px frame: the top and left edges in `top`, the right and bottom edges in
// `bottom`, which also owns the two corners where the edges meet. Shrinks `rect` by the frame.
void Frame3D(QPainter& painter, QRect& rect, const QColor& top, const QColor& bottom) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter.fillRect(QRect(l, t, r - l, 1), top);
    painter.fillRect(QRect(l, t, 1, b - t), top);
    painter.fillRect(QRect(r, t, 1, b - t + 1), bottom);
    painter.fillRect(QRect(l, b, r - l + 1, 1), bottom);
    rect.adjust(1, 1, -1, -1);
}

void DrawBevel(QPainter& painter, QRect& rect, Bevel bevel, const QPalette& palette) {
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    if (bevel == Bevel::Raised) Frame3D(painter, rect, light, dark);
    if (bevel == Bevel::Lowered) Frame3D(painter, rect, dark, light);
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    InstallControlAccessibility();
}

void TPanel::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (IsFigure(*this)) {
        AnnounceCaption(*this);
    } else if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);  // the caption is its name
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void TPanel::SetBevels(Bevel inner, Bevel outer) {
    inner_ = inner;
    outer_ = outer;
    update();
}

void TPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QRect rect = this->rect();
    DrawBevel(painter, rect, outer_, palette());
    DrawBevel(painter, rect, inner_, palette());
    if (rect.isEmpty()) return;
    painter.fillRect(rect, palette().color(QPalette::Button));
    if (caption_.isEmpty()) return;
    painter.setClipRect(rect);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces,
                     caption_);
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    InstallControlAccessibility();
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(false);
    FitToCaption();
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == text()) return;
    setText(caption);
    FitToCaption();
    if (IsFigure(*this)) AnnounceCaption(*this);  // else QLabel tells of a new name
    for (const auto& control : names_) {
        if (control) RenameAfterRowLabels(*control);
    }
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToCaption();
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitToCaption();
}

void TLabel::FitToCaption() {
    if (!autoSize_) return;
    const QFontMetrics metrics(font());
    // Blanks count, leading and trailing alike; an empty caption measures as one blank.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    resize(metrics.horizontalAdvance(measured), metrics.height());
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    // A copy, so that a handler may rebind OnClick while it runs.
    connect(this, &QAbstractButton::clicked, this, [this] {
        const auto handler = OnClick;
        Application->Guard(handler);
    });
}

void TButton::Click() {
    click();
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {}

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {}

void TGroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2 - 1;
    // Etched: a light outline one pixel down and right of a dark one.
    Outline(painter, QRect(QPoint(1, top + 1), QPoint(width() - 1, height() - 1)),
            palette().color(QPalette::Light));
    Outline(painter, QRect(QPoint(0, top), QPoint(width() - 2, height() - 2)),
            palette().color(QPalette::Dark));
    if (title().isEmpty()) return;
    const QRect caption(8, 0, metrics.horizontalAdvance(title()), metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Button));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}
