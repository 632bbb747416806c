#pragma once
// Where the window can go. Without a display the program prints its report instead of aborting
// inside Qt, as ./run.sh does.
enum class DisplayPlan {
    Window,          // the user chose Qt's platform (QT_QPA_PLATFORM): theirs to answer for
    WindowOrReport,  // a display is named; should it not answer, Qt falls back to offscreen
    Report,          // none is named
};

// Decides from the environment; for WindowOrReport it puts offscreen last on Qt's platform list
// and quiets the platform's complaint about the display that did not answer.
DisplayPlan PlanDisplay();

// After QApplication exists: whether Qt had to fall back to offscreen.
bool FellBackToOffscreen();

// The one line on standard error before the report takes the window's place.
void SayNoDisplay(DisplayPlan plan);
