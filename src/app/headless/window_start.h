#pragma once
// The window's first moments in a report, as on a desktop: the main window is shown, which runs
// the start-up measurements behind the splash, and activated once; then the "Ram Info" page is
// shown until its timer has refreshed it once, and the first page comes back.
class ReportConsole;
class TForm1;

// The splash's dots appear as a progress bar on the console while the measurements run.
void StartWindow(TForm1& form, ReportConsole& console);
