#pragma once
// The "Ram Info" page's sweeping load chart. It is laid out for 146 columns and 101 rows whatever
// the size of the surface; what falls outside the surface is not shown.
#include <string>

#include "sysinfo/load_history.h"

class TCanvas;

// Draws the whole chart for the history with the cursor at column P (the newest sample sits in
// column P - 1). The curve starts at the pen's current position; the pen ends at (0, 0).
void DrawLoadChart(TCanvas& canvas, const LoadHistoryArray& history, int P);

// The chart in words, for assistive tools: the current load, then the lowest and highest load
// among the samples recorded in the first `columns` columns (those a surface that wide shows).
// `samples` is how many have been recorded (LoadSamplesTaken): the columns from there on are
// still empty.
std::string LoadChartDescription(const LoadHistoryArray& history, int samples, int load,
                                 int columns);
