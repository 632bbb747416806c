#pragma once
// Runs one program as a child and times it: wall time, the processor time it used and its peak
// memory. On a shared machine the wall time includes waiting for the others' work; the processor
// time does not.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct TimedProcess {
    double ms = 0;
    double cpuMs = 0;
    long maxRssKib = 0;
    int exitCode = -1;
};

// The program with `dataHome` as its XDG_DATA_HOME (where its store lives), its standard output
// into `out`, its standard error kept or dropped.
inline TimedProcess TimeProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& dataHome,
                                const std::string& out = "/dev/null", bool keepErrors = true) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(output, STDOUT_FILENO);
        if (!keepErrors) dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss,
        WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
