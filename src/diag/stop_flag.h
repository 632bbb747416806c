#pragma once
// The diagnostic's stop flag: true after start-up, set by "Stop it" and by every activation of the
// main window, cleared at the start of every diagnostic pass.
extern bool StopRequested;
