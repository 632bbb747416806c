/*
 * Gives Qt's accessibility layer the interfaces of the toolkit's controls, and names controls
 * after their row labels. One factory picks the interface by the object's type, and the child walk
 * shared by these interfaces passes over what is marked unread. The row labels are held in a
 * QObject child of the control they name, where names and relations are looked up on demand. The
 * accessible name set from them is a copy, so RenameAfterRowLabels has to run again when a label's
 * caption changes.
 */
#include "toolkit/accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFocusFrame>
#include <QMenu>
#include <QPointer>
#include <vector>

#include "toolkit/accessible_parts.h"
#include "toolkit/controls.h"
#include "toolkit/image.h"

namespace {

// Name of a dynamic property; a control on which it was never set returns an invalid QVariant,
// which converts to false.
const char* const kUnread = "kestroviaUnread";

// Looks at immediate children only, so that the row labels of a nested control are not taken for
// this one's. The first match in child order wins.
template <class T>
T* DirectChild(const QObject& parent) {
    for (QObject* child : parent.children()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// Kept as a child of the control it names.
class RowLabels : public QObject {
  public:
    RowLabels(QWidget& control, const std::vector<TLabel*>& labels) : QObject(&control) {
        for (TLabel* label : labels) labels_.emplace_back(label);
    }

    QList<QWidget*> Labels() const {
        QList<QWidget*> labels;
        for (const auto& label : labels_) {
            if (label) labels << label.data();
        }
        return labels;
    }

    // Joins the names in label order, leaving out destroyed and blank labels and dropping one
    // closing colon from each: "Size:" and "Speed" give "Size Speed".
    QString Name() const {
        QStringList parts;
        for (const auto& label : labels_) {
            if (!label) continue;
            QString part = label->accessibleName().isEmpty() ? label->Caption().trimmed()
                                                             : label->accessibleName();
            if (part.endsWith(QLatin1Char(':'))) part = part.chopped(1).trimmed();
            if (!part.isEmpty()) parts << part;
        }
        return parts.join(QLatin1Char(' '));
    }

  private:
    // A QPointer turns null when its label is destroyed, so the control may outlive its labels.
    std::vector<QPointer<TLabel>> labels_;
};

QList<QWidget*> ReadChildren(const QWidget& parent) {
    QList<QWidget*> children;
    for (QObject* object : parent.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Menus, focus frames and separate windows can be QObject children of a widget without
        // being part of its content.
        if (!child || child->isWindow() || IsUnread(*child) || qobject_cast<QFocusFrame*>(child) ||
            qobject_cast<QMenu*>(child)) {
            continue;
        }
        children << child;
    }
    return children;
}

// A group box named by its caption. Its controls carry their own labels, so it labels none of
// them (a screen reader announces the group as focus enters it).
class GroupAccessible : public ReadableWidget {
  public:
    explicit GroupAccessible(TGroupBox* box) : ReadableWidget(box, QAccessible::Grouping) {}
    // An accessible name set on the box takes precedence over its caption.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const TGroupBox*>(widget())->Caption().trimmed();
        }
        return ReadableWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation /*match*/) const override {
        return {};
    }
};

// The load chart is a chart; a picture is a graphic.
class ImageAccessible : public ReadableWidget {
  public:
    explicit ImageAccessible(TImage* image) : ReadableWidget(image, QAccessible::Graphic) {}
    QAccessible::Role role() const override {
        return static_cast<const TImage*>(widget())->HasCanvas() ? QAccessible::Chart
                                                                 : QAccessible::Graphic;
    }
};

// A null result lets Qt go on to its other factories, so other widgets keep their usual
// interfaces.
QAccessibleInterface* ControlAccessible(const QString& /*key*/, QObject* object) {
    if (dynamic_cast<TPanel*>(object) || dynamic_cast<TLabel*>(object)) {
        return MakeCaptionAccessible(static_cast<QWidget*>(object));
    }
    if (auto* box = dynamic_cast<TGroupBox*>(object)) return new GroupAccessible(box);
    if (auto* image = dynamic_cast<TImage*>(object)) return new ImageAccessible(image);
    return nullptr;
}

}  // namespace

int ReadableWidget::childCount() const {
    // The list is built afresh on each call, so an index holds only until a child is added,
    // removed or marked unread.
    return int(ReadChildren(*widget()).size());
}

QAccessibleInterface* ReadableWidget::child(int index) const {
    const QList<QWidget*> children = ReadChildren(*widget());
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
}

int ReadableWidget::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    // An object that is no widget casts to null, which is not in the list, so the answer is -1.
    return int(ReadChildren(*widget()).indexOf(qobject_cast<QWidget*>(child->object())));
}

void InstallControlAccessibility() {
    // A function-local static is initialised once, even with concurrent callers, so repeated calls
    // do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ControlAccessible);
        return true;
    }();
    (void)installed;
}

QString RowLabelName(const QWidget& control) {
    const RowLabels* labels = DirectChild<RowLabels>(control);
    return labels ? labels->Name() : QString();
}

QList<QWidget*> RowLabelControls(const QWidget& control) {
    const RowLabels* labels = DirectChild<RowLabels>(control);
    return labels ? labels->Labels() : QList<QWidget*>();
}

void LeaveUnread(QWidget& control) {
    control.setProperty(kUnread, true);
}

bool IsUnread(const QWidget& control) {
    return control.property(kUnread).toBool();
}

void NameAfterRowLabels(QWidget& control, const std::vector<TLabel*>& labels) {
    InstallControlAccessibility();
    // The old list has to go first: DirectChild returns the first match, so a leftover would hide
    // the new one.
    delete DirectChild<RowLabels>(control);
    new RowLabels(control, labels);
    // The labels must not be null here, although the stored list copes with labels destroyed
    // later.
    for (TLabel* label : labels) label->names_.emplace_back(&control);
    // Only panels and labels become figures; a switch or other control keeps its own role and just
    // gets the name.
    if (dynamic_cast<TPanel*>(&control) || dynamic_cast<TLabel*>(&control)) MakeFigure(control);
    RenameAfterRowLabels(control);
}

void RenameAfterRowLabels(QWidget& control) {
    QString name = RowLabelName(control);
    // A switch keeps its own caption in its name ("Cache L1 Data write On"): the row's label and
    // its figure are its neighbours, and names tell neighbours apart.
    if (auto* button = dynamic_cast<QAbstractButton*>(&control))
        name += QLatin1Char(' ') + button->text();
    control.setAccessibleName(name);
}
