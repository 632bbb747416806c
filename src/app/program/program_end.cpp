/*
 * Ends the process by _Exit, so that no destructor touches what running workers use; output is
 * flushed first, as its failure changes the code.
 */
#include "app/program/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "app/program/standard_streams.h"
#include "toolkit/application.h"
#include "toolkit/thread.h"

void EndAtOnce(int code) {
    code = ExitCodeAfterOutput(code);
    std::fflush(stderr);
    std::_Exit(code);
}

void EndPromptlyWhenClosed() {
    Application->SetEndInsideHandler([] { EndAtOnce(0); });
}

void LeaveAtOnceIfWorkersRun(int code) {
    if (TThread::RunningCount() == 0) return;
    EndAtOnce(code);
}
