/*
 * Flushes both streams by hand before _Exit, which runs no destructors.
 */
#include "app/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "toolkit/thread.h"

void LeaveAtOnceIfWorkersRun(int code) {
    if (TThread::RunningCount() == 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
