// The program's dealings with its surroundings, run as a process: standard output full or closed,
// no display, a terminal interrupted with Ctrl-C. Descriptors are set up by hand, which QProcess
// cannot do (a closed standard output, a terminal on standard error).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "history/result_store.h"
#include "support/history_records.h"

extern char** environ;

namespace {

enum class Output { Pipe, Full, Closed };

struct Ended {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out, err;
};

// The environment without a display or a platform, runtime directory or bus chosen for the
// program, plus `extra` ("NAME=value").
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string item = *entry;
        const std::string name = item.substr(0, item.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            name == "XDG_RUNTIME_DIR" || name == "LC_ALL")
            continue;
        result.push_back(item);
    }
    result.push_back("LC_ALL=C.UTF-8");
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadAll(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(chunk, std::size_t(got));
    }
    close(fd);
    return text;
}

// Starts the program; its standard error goes to errFd.
pid_t Start(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment,
            Output output, int outFd, int errFd) {
    args.insert(args.begin(), KESTROVIA_BINARY);
    std::vector<std::string> environment = Environment(extraEnvironment);
    const std::vector<char*> argv = Pointers(args);
    const std::vector<char*> envp = Pointers(environment);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        dup2(errFd, STDERR_FILENO);
        if (output == Output::Pipe) dup2(outFd, STDOUT_FILENO);
        if (output == Output::Full) dup2(full, STDOUT_FILENO);
        if (output == Output::Closed) close(STDOUT_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (full >= 0) close(full);
    return child;
}

int ExitCode(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Ended RunKestrovia(const std::vector<std::string>& args, Output output,
                   const std::vector<std::string>& extraEnvironment = {}) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {};
    const pid_t child = Start(args, extraEnvironment, output, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    Ended ended;
    ended.out = ReadAll(out[0]);  // both are small: neither pipe fills while the other is read
    ended.err = ReadAll(err[0]);
    ended.exitCode = ExitCode(child);
    return ended;
}

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    Output output;
    const char* said;  // on standard error
};

// A result history that holds nothing, wherever the tests run: the listing says so.
const std::string kEmptyHistory = "XDG_DATA_HOME=/nonexistent-kestrovia-data";

class OutputFailure : public ::testing::TestWithParam<OutputCase> {};

// Every mode, once: whatever it found, output that could not be written is exit code 1, said once.
TEST_P(OutputFailure, IsSaidOnStandardErrorAndEndsWithExitCodeOne) {
    const OutputCase& c = GetParam();
    const Ended ended = RunKestrovia(c.args, c.output, {kEmptyHistory});
    EXPECT_EQ(ended.exitCode, 1) << ended.err;
    const std::string line = std::string("kestrovia: cannot write to standard output: ") + c.said;
    const std::size_t at = ended.err.find(line);
    EXPECT_NE(at, std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find(line, at + 1), std::string::npos) << "said twice: " << ended.err;
}

// --bench and --diag stop after the first pages instead of measuring for nobody.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFailure,
    ::testing::Values(
        OutputCase{"ReportFull", {"--report"}, Output::Full, "No space left"},
        OutputCase{"JsonFull", {"--json"}, Output::Full, "No space left"},
        OutputCase{"BenchFull", {"--bench"}, Output::Full, "No space left"},
        OutputCase{"DiagFull", {"--diag", "--tests", "1"}, Output::Full, "No space left"},
        OutputCase{"ReportClosed", {"--report"}, Output::Closed, "it is closed"},
        OutputCase{"BenchClosed", {"--bench"}, Output::Closed, "it is closed"},
        OutputCase{"DiagClosed", {"--diag"}, Output::Closed, "it is closed"},
        OutputCase{"VersionFull", {"--version"}, Output::Full, "No space left"},
        OutputCase{"VersionClosed", {"--version"}, Output::Closed, "it is closed"},
        OutputCase{"HelpFull", {"--help"}, Output::Full, "No space left"},
        OutputCase{"StressFull",
                   {"--stress", "1s", "--threads", "1", "--memory", "16M"},
                   Output::Full,
                   "No space left"},
        OutputCase{"StressJsonClosed",
                   {"--stress", "1s", "--memory", "16M", "--json"},
                   Output::Closed,
                   "it is closed"},
        OutputCase{"HistoryFull", {"--history"}, Output::Full, "No space left"},
        OutputCase{"HistoryJsonClosed", {"--history", "--json"}, Output::Closed, "it is closed"},
        OutputCase{"CompareFull", {"--compare"}, Output::Full, "No space left"},
        OutputCase{"CompareClosed", {"--compare", "--json"}, Output::Closed, "it is closed"},
        OutputCase{"LatencyFull", {"--latency"}, Output::Full, "No space left"},
        OutputCase{"LatencyClosed", {"--latency", "--json"}, Output::Closed, "it is closed"},
        OutputCase{"BandwidthFull", {"--bandwidth"}, Output::Full, "No space left"},
        OutputCase{"BandwidthClosed", {"--bandwidth"}, Output::Closed, "it is closed"}),
    [](const auto& c) { return std::string(c.param.name); });

// Listings longer than the output's buffer: the reason is the one the failed write gave, not a
// later flush's "Input/output error".
TEST(OutputFailure, ALongListingSaysWhyItsWriteFailed) {
    TempFolder home;
    for (int total = 1; total <= 25; ++total) {
        history::RunRecord run = history_records::SampleRun(total);
        run.workloads.resize(40, run.workloads.front());
        ASSERT_TRUE(history::SaveRun(home.Store(), run).saved);
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--compare", "--json"},
                                                 {"--history", "--json"},
                                                 {"--history"}}) {
        const Ended ended =
            RunKestrovia(args, Output::Full, {"XDG_DATA_HOME=" + home.Path().string()});
        EXPECT_EQ(ended.exitCode, 1) << ended.err;
        EXPECT_EQ(ended.err,
                  "kestrovia: cannot write to standard output: No space left on device\n")
            << args[0];
    }
}

TEST(WithoutDisplay, TheWindowGivesWayToTheReportWithOneLineOfWhy) {
    struct DisplayCase {
        const char* name;
        std::vector<std::string> environment;
        const char* said;
    };
    const DisplayCase cases[] = {
        {"none named", {}, "no display found (DISPLAY and WAYLAND_DISPLAY are unset)"},
        {"one that does not answer", {"DISPLAY=:7919"}, "the display could not be opened"},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ended ended = RunKestrovia({}, Output::Pipe, c.environment);
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_TRUE(ended.out.starts_with("CPU Info\n")) << ended.out;
        EXPECT_NE(ended.out.find("\nRam Info\n"), std::string::npos) << ended.out;
        // That line and nothing else: no complaint from Qt, no runtime directory warning.
        EXPECT_EQ(ended.err, std::string("kestrovia: ") + c.said +
                                 ", so instead of the window this prints its report "
                                 "(kestrovia --report).\n");
    }
}

TEST(Headless, ReportKeepsStandardErrorQuiet) {
    const Ended ended = RunKestrovia({"--report"}, Output::Pipe);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(ended.err, "");
}

struct InterruptCase {
    const char* name;
    std::vector<std::string> args;
    const char* shown;  // on the terminal once the mode is under way: then the signal comes
    int signal;
    const char* printed;  // on standard output before the process ended; nullptr: nothing asked
};

class Interrupted : public ::testing::TestWithParam<InterruptCase> {};

// Standard error on a terminal, so that each mode draws its live line; the signal comes once the
// line is there. Every mode clears the line, says "interrupted" and exits with 128 + the signal.
TEST_P(Interrupted, ClearsTheLiveLineSaysSoAndExitsWithTheSignal) {
    const InterruptCase& c = GetParam();
    int controller = -1, terminal = -1;
    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const pid_t child = Start(c.args, {kEmptyHistory}, Output::Pipe, out[1], terminal);
    close(out[1]);
    close(terminal);

    // Standard output is read as it comes, so that a long summary never fills the pipe.
    std::string printed;
    std::thread reader([&printed, fd = out[0]] { printed = ReadAll(fd); });
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool interrupted = false;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{controller, POLLIN, 0};
        if (poll(&ready, 1, 100) > 0) {
            char chunk[4096];
            const ssize_t got = read(controller, chunk, sizeof chunk);
            if (got <= 0) break;  // every holder of the terminal has ended
            shown.append(chunk, std::size_t(got));
        }
        if (!interrupted && shown.find(c.shown) != std::string::npos) {
            kill(child, c.signal);
            interrupted = true;
        }
    }
    close(controller);
    reader.join();
    ASSERT_TRUE(interrupted) << shown;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    EXPECT_TRUE(shown.ends_with("\r\033[Kkestrovia: interrupted\r\n"))
        << shown.substr(shown.size() - std::min<std::size_t>(shown.size(), 120));
    if (c.printed) {
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    }
}

const InterruptCase kInterruptCases[] = {
    {"DiagSigint", {"--diag", "50"}, "Diagnostic pass 1 of 50", SIGINT, nullptr},
    {"LatencySigint", {"--latency"}, "] 1/", SIGINT, nullptr},
    {"LatencySigterm", {"--latency", "--json"}, "] 1/", SIGTERM, nullptr},
    {"LatencySighup", {"--latency"}, "] 1/", SIGHUP, nullptr},
    {"LatencySigquit", {"--latency"}, "] 1/", SIGQUIT, nullptr},
    {"BandwidthSigquit", {"--bandwidth"}, "] 1/", SIGQUIT, nullptr},
    // The stress run ends with its summary, INCOMPLETE since nothing failed.
    {"StressSigint",
     {"--stress", "10m", "--threads", "2", "--memory", "64M"},
     " of 10:00",
     SIGINT,
     "Cut short by SIGINT after "},
    {"StressSigterm",
     {"--stress", "10m", "--threads", "2", "--memory", "64M"},
     " of 10:00",
     SIGTERM,
     "\nINCOMPLETE\n"},
    {"StressSighup",
     {"--stress", "10m", "--threads", "2", "--memory", "64M"},
     " of 10:00",
     SIGHUP,
     "Cut short by SIGHUP after "},
    {"StressSigquit",
     {"--stress", "10m", "--threads", "2", "--memory", "64M", "--json"},
     " of 10:00",
     SIGQUIT,
     "\"verdict\": \"INCOMPLETE\""},
};

INSTANTIATE_TEST_SUITE_P(Modes, Interrupted, ::testing::ValuesIn(kInterruptCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
