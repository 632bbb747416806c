#pragma once
// How the toolkit's own controls present themselves to assistive tools.
#include <QString>

class QWidget;

// Installs the interfaces for panels, labels and images; once per process, any caller.
void InstallControlAccessibility();

// The row-label name of a control (NameAfterRowLabels), empty when it has none.
QString RowLabelName(const QWidget& control);
