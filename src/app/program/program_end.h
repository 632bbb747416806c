#pragma once
// The end of the program while benchmark workers may still be running.

// Ends the process at once with `code` after flushing the standard streams (the rule of
// ExitCodeAfterOutput holds here too), running no destructor.
[[noreturn]] void EndAtOnce(int code);

// Closing the window (close box or "CLOSE") while a handler runs a long action ends the program
// at the action's next message-processing point: nothing more is shown, printed or stored.
void EndPromptlyWhenClosed();

// When worker threads are still running, flushes the standard streams and ends the process at
// once with `code`, running no destructor: the workers' state stays where they left it. Returns
// when no worker runs, so that the caller can end normally.
void LeaveAtOnceIfWorkersRun(int code);
