// The main window's own handlers: creation and "CLOSE".
#include "app/window/form1.h"
#include "toolkit/application.h"

// The window is sized for its fixed layout: it may be resized by its border, but neither
// minimized nor maximized.
void TForm1::FormCreate() {
    SetStyleWord(StyleWord() & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

// Returns at once; the message loop ends when control next comes back to it.
void TForm1::Button2Click() {
    Application->Terminate();
}
