#pragma once
// The window's own classic light look, whatever the desktop's theme.
#include <QPalette>

// Every colour role of every group set: button face, black text, white highlight and grey shadow
// on bevels, white fields. Set on a widget, nothing of the application's palette shows through.
QPalette ClassicPalette();

// The Fusion style (it draws with the palette it is given) and the classic palette for the whole
// application, error boxes included. Call once after the application exists.
void UseClassicLook();
