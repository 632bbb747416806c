#include "toolkit/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

#include "toolkit/controls.h"
#include "toolkit/image.h"

namespace {

// Kept as a child of the control it names.
class RowLabels : public QObject {
public:
    RowLabels(QWidget& control, const std::vector<TLabel*>& labels) : QObject(&control) {
        for (TLabel* label : labels) labels_.emplace_back(label);
    }

    QString Name() const {
        QStringList parts;
        for (const auto& label : labels_) {
            if (!label) continue;
            QString part = label->Caption().trimmed();
            if (part.endsWith(QLatin1Char(':'))) part = part.chopped(1).trimmed();
            if (!part.isEmpty()) parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }

private:
    std::vector<QPointer<TLabel>> labels_;
};

const RowLabels* RowLabelsOf(const QWidget& control) {
    return control.findChild<const RowLabels*>(QString(), Qt::FindDirectChildrenOnly);
}

// A panel or a label: named by its row label and valued by its caption. Without a row label the
// caption is the name, and only a panel keeps it as its value too. A panel that holds other
// controls is a pane.
class CaptionAccessible : public QAccessibleWidget {
public:
    using Caption = QString (*)(const QWidget&);
    CaptionAccessible(QWidget* widget, Caption caption, bool valued)
        : QAccessibleWidget(widget, QAccessible::StaticText), caption_(caption), valued_(valued) {}

    QAccessible::Role role() const override {
        const bool holdsControls =
            widget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
        return holdsControls ? QAccessible::Pane : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override {
        const QString caption = caption_(*widget());
        const bool named = !widget()->accessibleName().isEmpty();
        if (t == QAccessible::Value) return valued_ || named ? caption : QString();
        if (t == QAccessible::Name && !named) return caption;
        return QAccessibleWidget::text(t);
    }

private:
    Caption caption_;
    bool valued_;
};

// The load chart is a chart; a picture is a graphic.
class ImageAccessible : public QAccessibleWidget {
public:
    explicit ImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}
    QAccessible::Role role() const override {
        return static_cast<const TImage*>(widget())->HasCanvas() ? QAccessible::Chart
                                                                 : QAccessible::Graphic;
    }
};

QAccessibleInterface* ControlAccessible(const QString& /*key*/, QObject* object) {
    if (auto* panel = dynamic_cast<TPanel*>(object)) {
        return new CaptionAccessible(
            panel, [](const QWidget& w) { return static_cast<const TPanel&>(w).Caption(); }, true);
    }
    if (auto* label = dynamic_cast<TLabel*>(object)) {
        return new CaptionAccessible(
            label, [](const QWidget& w) { return static_cast<const TLabel&>(w).Caption(); },
            false);
    }
    if (auto* image = dynamic_cast<TImage*>(object)) return new ImageAccessible(image);
    return nullptr;
}

}  // namespace

void InstallControlAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlAccessible);
        return true;
    }();
    (void)installed;
}

QString RowLabelName(const QWidget& control) {
    const RowLabels* labels = RowLabelsOf(control);
    return labels ? labels->Name() : QString();
}

void NameAfterRowLabels(QWidget& control, const std::vector<TLabel*>& labels) {
    InstallControlAccessibility();
    delete const_cast<RowLabels*>(RowLabelsOf(control));
    new RowLabels(control, labels);
    for (TLabel* label : labels) label->names_.emplace_back(&control);
    control.setAccessibleName(RowLabelName(control));
}
