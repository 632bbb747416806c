#pragma once
// The end of the program while benchmark workers may still be running.

// When worker threads are still running, flushes the standard streams and ends the process at
// once with `code`, running no destructor: the workers' state stays where they left it. Returns
// when no worker runs, so that the caller can end normally.
void LeaveAtOnceIfWorkersRun(int code);
