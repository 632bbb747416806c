/*
 * Turns exhausted memory into one line and exit code 1, by two routes. The new-handler acts when
 * operator new is refused, before anything is thrown; the terminate handler acts on a
 * std::bad_alloc that nothing caught. Any other uncaught exception goes on to the terminate
 * handler that stood before.
 */
#include "app/program/out_of_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>

namespace {

std::terminate_handler previousTerminate = nullptr;

// Nothing here may allocate: there is nothing left to allocate from.
[[noreturn]] void SayAndLeave() {
    static constexpr char kLine[] = "kestrovia: not enough memory: an allocation was refused\n";
    const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    static_cast<void>(written);
    _exit(1);
}

void OnRefusedAllocation() {
    SayAndLeave();
}

void OnTerminate() {
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            SayAndLeave();
        } catch (...) {
        }
    }
    if (previousTerminate) previousTerminate();
    std::abort();
}

}  // namespace

void EndOnOutOfMemory() {
    std::set_new_handler(OnRefusedAllocation);
    previousTerminate = std::set_terminate(OnTerminate);
}
