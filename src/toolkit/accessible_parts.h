#pragma once
// Inside the toolkit: the pieces the controls' accessible interfaces share.
#include <QAccessibleWidget>
#include <QList>

// A widget's interface whose children are its child controls less those left unread.
class ReadableWidget : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};

// The interface of a panel or a label: a figure (a read-only text field), a label, or a pane.
QAccessibleInterface* MakeCaptionAccessible(QWidget* control);

// The caption a panel or a label shows.
QString CaptionOf(const QWidget& control);

// The labels whose captions name `control`, in reading order (NameAfterRowLabels).
QList<QWidget*> RowLabelControls(const QWidget& control);

// Names `control` again after its row labels' captions (one of them changed).
void RenameAfterRowLabels(QWidget& control);
