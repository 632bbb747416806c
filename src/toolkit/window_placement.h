#pragma once
// Keeps a window inside the screen area it opens on, whatever the screen's size and scale factor.
#include <QRect>

class QWidget;

// The frame (outer rectangle, title bar and border included) moved in just far enough to lie in
// `area`; a frame larger than the area is made smaller to fit, its top-left at the area's. A frame
// that fits stays where it is.
QRect PlacedInside(const QRect& frame, const QRect& area);

// Applies PlacedInside to a top-level window with its screen's available area (the screen less
// panels and docks), in the screen's logical pixels.
void KeepInsideScreen(QWidget& window);
