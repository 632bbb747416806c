#pragma once
// The "Ram Info" page's sweeping load chart. It is laid out for 146 columns and 101 rows whatever
// the size of the surface; what falls outside the surface is not shown.
#include "sysinfo/load_history.h"

class TCanvas;

// Draws the whole chart for the history with the cursor at column P (the newest sample sits in
// column P - 1). The curve starts at the pen's current position; the pen ends at (0, 0).
void DrawLoadChart(TCanvas& canvas, const LoadHistoryArray& history, int P);
