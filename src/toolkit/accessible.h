#pragma once
// How the toolkit's own controls present themselves to assistive tools.
#include <QString>

class QWidget;

// Installs the interfaces for panels, labels, group boxes and images; once per process, any caller.
void InstallControlAccessibility();

// The row-label name of a control (NameAfterRowLabels), empty when it has none.
QString RowLabelName(const QWidget& control);

// A figure is a panel or label whose caption is a reading (a result, a score, a status): a
// read-only text field whose text is the caption, named by its row labels (as a labelled-by
// relation) or by its accessible name, reached by Tab.
void MakeFigure(QWidget& control);
bool IsFigure(const QWidget& control);

// Left out of what assistive tools walk: a decorative picture, or a piece of a caption that
// another label's name already reads.
void LeaveUnread(QWidget& control);
bool IsUnread(const QWidget& control);

// Tells assistive tools that a figure's caption changed: at once, or, within a second of the last
// telling, once when that second has passed, with the caption of that moment.
void AnnounceCaption(QWidget& figure);
