#pragma once
// The keyboard focus made plain: a 2-pixel frame in the window-text colour around the control
// that has the focus, on every form, whatever the style draws.
#include <QColor>
#include <QRect>

class QPainter;

// Follows the application's focus from now on; once per process, any caller.
void InstallFocusFrame();

// The frame's width and colour (black on the classic button face: a contrast of 18 to 1).
constexpr int kFocusFrameWidth = 2;
QColor FocusFrameColor();

// Draws the frame over the outer pixels of `rect` (a control that draws its own, as the page
// tabs do around the tab that has the focus).
void DrawFocusFrame(QPainter& painter, const QRect& rect);
