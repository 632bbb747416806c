#pragma once
// What the tool windows share: Escape and Ctrl+W close them, and they open inside the screen's
// available area at any size and scale factor, their charts taking what room is left.
#include <QSize>

class QWidget;

// The keys, and a first size: `preferred`, or less where the screen is smaller.
void PrepareToolWindow(QWidget& window, QSize preferred);

// Shows the window (or brings it forward) and moves it inside the screen once it has its frame.
void ShowToolWindow(QWidget& window);
