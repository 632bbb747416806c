/*
 * Keeps descriptors 0 to 2 occupied and finds out whether standard output took everything. The
 * write and flush checks report through one shared flag, so the first failure is named and later
 * ones stay silent.
 */
#include "app/program/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool KeepStandardDescriptors() {
    bool outputOpen = true;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) outputOpen = false;
        // The lowest free number is fd itself, since every lower one is open by now.
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    return outputOpen;
}

namespace {

bool failureSaid = false;

}  // namespace

void ReportOutputFailure(const char* reason) {
    if (failureSaid) return;
    failureSaid = true;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program_invocation_short_name,
                 reason);
    std::fflush(stderr);
}

bool PutOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
    // errno was cleared before the write, so zero here means no reason was given, and EIO stands
    // in.
    ReportOutputFailure(std::strerror(errno != 0 ? errno : EIO));
    return false;
}

bool OutputWritten(std::FILE* out) {
    errno = 0;
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    ReportOutputFailure(std::strerror(errno != 0 ? errno : EIO));
    return false;
}

int ExitCodeAfterOutput(int code) {
    if (OutputWritten(stdout)) return code;
    // A run ended by SIGINT keeps its 130, while 0 or 2 becomes 1.
    return code > 128 ? code : 1;
}
