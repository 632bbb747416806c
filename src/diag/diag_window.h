#pragma once
// What the diagnostic's routines show while they run (their result panels and the status line) and
// the message processing that keeps the window alive: an interface that the window's handler
// supplies. Without one, nothing is shown and no messages are processed.
#include <QString>
#include <cstddef>

// The eight tests, in the order of the test table and of the page.
enum class DiagTest : std::size_t {
    L1DataWrite,
    L1DataRead,
    L2Write,
    L2Read,
    RamWrite,
    RamRead,
    Ferma,
    DigitPi
};

class DiagnosticView {
  public:
    virtual ~DiagnosticView() = default;
    virtual void ShowPanel(DiagTest test, const QString& text) = 0;
    virtual void ShowStatus(const QString& text) = 0;
    virtual void ProcessMessages() = 0;
};

// The view in use; nullptr for none. The caller keeps it alive while it is set.
void SetDiagnosticView(DiagnosticView* view);

void ShowPanel(DiagTest test, const QString& text);
void ShowStatus(const QString& text);
void ProcessMessages();
