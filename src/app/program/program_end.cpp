#include "app/program/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "toolkit/application.h"
#include "toolkit/thread.h"

void EndAtOnce(int code) {
    std::fflush(stdout);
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
