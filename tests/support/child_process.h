#pragma once
// A piece of a test run in a child process of its own, for what a test process must not do to
// itself: change its signal dispositions, raise a signal, take a host name of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

struct ChildEnd {
    int status = 0;    // as waitpid gives it
    std::string said;  // what the child wrote on the descriptor captured
};

// `body` in a forked child whose descriptor `captured` (standard error by default) is read back;
// the child ends with _exit (0 when body returns), or by a signal.
inline ChildEnd InChild(const std::function<void()>& body, int captured = STDERR_FILENO) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        dup2(ends[1], captured);
        close(ends[0]);
        close(ends[1]);
        body();
        _exit(0);
    }
    close(ends[1]);
    ChildEnd end;
    char chunk[256];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        end.said.append(chunk, std::size_t(got));
    }
    close(ends[0]);
    EXPECT_EQ(waitpid(child, &end.status, 0), child);
    return end;
}

// The child's exit code; -1 when a signal ended it.
inline int ExitCode(const ChildEnd& end) {
    return WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
}
