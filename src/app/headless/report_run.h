#pragma once
// The report modes: the main window, with its very handlers and workloads, on Qt's offscreen
// platform, and what its controls show printed as text or as one JSON document.
struct CommandLine;

// Form1 and Form2 exist and have not been shown. Returns the exit code: 0 when done, 1 when the
// diagnostic found errors or a handler's error reached the error box (its text goes to standard
// error instead of a box).
int RunReport(const CommandLine& options);
