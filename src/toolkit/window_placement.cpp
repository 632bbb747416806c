#include "toolkit/window_placement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

QRect PlacedInside(const QRect& frame, const QRect& area) {
    if (area.isEmpty()) return frame;
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}

void KeepInsideScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    // The frame as the platform window knows it: the widget's own frame strut can still be empty
    // after the window manager has put its frame around the window.
    const QWindow* handle = window.windowHandle();
    const QRect frame = handle != nullptr ? handle->frameGeometry() : window.frameGeometry();
    const QRect placed = PlacedInside(frame, screen->availableGeometry());
    if (placed == frame) return;
    // The client area shrinks by as much as the frame must.
    window.resize(window.width() - (frame.width() - placed.width()),
                  window.height() - (frame.height() - placed.height()));
    window.move(window.pos() + (placed.topLeft() - frame.topLeft()));
}
