// The stress run from the command line, in process: its words, short runs with one and two
// threads, the injected fault, and a SIZE the machine cannot give.
#include "app/modes/stress_mode.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/documents/stress_summary.h"
#include "platform/affinity.h"
#include "platform/memory_status.h"
#include "support/stream_capture.h"

namespace {

using namespace std::chrono_literals;

TEST(StressCommandLine, ReadsItsWords) {
    const std::vector<std::string_view> args{"--threads",     "2",      "--stress", "10m",
                                             "--memory=512M", "--json", "--plot",   "run.svg"};
    const CommandLine line = ParseCommandLine(args);
    ASSERT_EQ(line.action, ProgramAction::Stress) << line.error;
    EXPECT_EQ(line.stress.duration, 600s);
    EXPECT_FALSE(line.stress.threads.all);
    EXPECT_EQ(line.stress.threads.count, 2u);
    EXPECT_EQ(line.stress.memory, "512M");
    EXPECT_TRUE(line.stress.json);
    EXPECT_EQ(line.stress.plotFile, "run.svg");
    EXPECT_FALSE(line.benchThreads);  // the count went to the stress run

    const std::vector<std::string_view> bare{"--stress=30s"};
    const CommandLine defaults = ParseCommandLine(bare);
    ASSERT_EQ(defaults.action, ProgramAction::Stress);
    EXPECT_TRUE(defaults.stress.threads.all);
    EXPECT_FALSE(defaults.stress.memory);
    EXPECT_FALSE(defaults.stress.json);
}

TEST(StressCommandLine, MisusesNameTheWord) {
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases{
        {{"--stress", "0s"}, "'0s'"},
        {{"--stress", "-5m"}, "'-5m'"},
        {{"--stress", "10x"}, "'10x'"},
        {{"--stress"}, "'--stress' needs DURATION"},
        {{"--stress", "--json"}, "'--stress' needs DURATION"},
        {{"--stress", "1m", "--threads", "none"}, "'none'"},
        {{"--stress", "1m", "--bench"}, "'--bench'"},
        {{"--stress", "1m", "--json=yes"}, "'--json' takes no value"},
        {{"--threads", "2", "--stress=1m", "extra"}, "'extra'"},
        {{"--stress", "1m", "--plot", "run.txt"}, "must end in .png or .svg, not 'run.txt'"},
    };
    for (const auto& [args, part] : cases) {
        const CommandLine line = ParseCommandLine(args);
        EXPECT_EQ(line.action, ProgramAction::Misuse) << part;
        EXPECT_NE(line.error.find(part), std::string::npos) << line.error;
    }
}

struct Outcome {
    int code;
    std::string out, err;
};

// The runs end after `passes` passes per thread, or at the first error, never after a time: a
// slow build (a sanitizer's) takes longer and finds the same.
Outcome RunRequest(const StressRequest& request,
                   const std::optional<StressFault>& fault = std::nullopt,
                   std::uint64_t passes = 2) {
    StreamCapture out, err;
    const StopSignal stop;
    const int code =
        RunStressMode(request, {out.File(), err.File(), false}, stop, [&](StressPlan& plan) {
            plan.fault = fault;
            plan.passLimit = passes;
            plan.endAtFirstError = fault.has_value();
        });
    return {code, out.Text(), err.Text()};
}

StressRequest Request(unsigned threads, bool json = false) {
    StressRequest request;
    request.duration = 1h;
    request.threads = {false, threads};
    request.memory = "16M";
    request.json = json;
    return request;
}

std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    return text.substr(text.rfind('\n', end) + 1, end - text.rfind('\n', end));
}

class StressModeRun : public ::testing::TestWithParam<unsigned> {};

TEST_P(StressModeRun, SummarisesAPassingRun) {
    const unsigned threads = GetParam();
    const Outcome run = RunRequest(Request(threads));
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(LastLine(run.out), "PASS");
    EXPECT_NE(run.out.find("  threads          " + std::to_string(threads)), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  errors           0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" of 3600 s\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  memory covered   all 16.0 MiB, at least once\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Cut short"), std::string::npos);
    // Not a terminal and shorter than a minute: nothing on standard error.
    EXPECT_EQ(run.err, "");
}

TEST_P(StressModeRun, JsonForScripts) {
    const unsigned threads = GetParam();
    const Outcome run = RunRequest(Request(threads, true));
    EXPECT_EQ(run.code, 0);
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonObject stress = document.object()["stress"].toObject();
    EXPECT_EQ(stress["threads"].toInt(), int(threads));
    EXPECT_EQ(stress["pinnedTo"].toArray().size(), qsizetype(threads));
    EXPECT_EQ(stress["verdict"].toString(), "PASS");
    EXPECT_TRUE(stress["completed"].toBool());
    EXPECT_EQ(stress["errors"].toInteger(-1), 0);
    EXPECT_EQ(stress["bytesVerified"].toDouble(), 2 * 16.0 * (1 << 20));
    EXPECT_EQ(stress["bytesCovered"].toDouble(), 16.0 * (1 << 20));
    EXPECT_TRUE(stress["firstErrors"].toArray().isEmpty());
    // One entry a second, and the part the run ended in.
    const QJsonArray timeline = stress["timeline"].toArray();
    ASSERT_GE(timeline.size(), 1);
    EXPECT_EQ(timeline.at(0).toObject()["clockMhz"].toArray().size(), qsizetype(threads));
}

INSTANTIATE_TEST_SUITE_P(Threads, StressModeRun, ::testing::Values(1u, 2u));

TEST(StressMode, AnInjectedFaultFailsWithItsAddress) {
    const Outcome run = RunRequest(Request(2), StressFault{0, 1, 100, 0});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(LastLine(run.out), "FAIL");
    EXPECT_NE(run.out.find("  errors           1\n"), std::string::npos) << run.out;
    // The second pass writes all ones; element 100 of the first region is at offset 800.
    EXPECT_NE(run.out.find("1. memory, thread 0: address 0x"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(offset 0x0000000000000320), expected 0xffffffffffffffff, found "
                           "0xfffffffffffffffe"),
              std::string::npos)
        << run.out;

    const Outcome json = RunRequest(Request(2, true), StressFault{1, 0, 7, 63}, 1);
    const QJsonObject stress =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object()["stress"].toObject();
    EXPECT_EQ(json.code, 1);
    EXPECT_EQ(stress["verdict"].toString(), "FAIL");
    EXPECT_EQ(stress["errors"].toInteger(), 1);
    const QJsonObject first = stress["firstErrors"].toArray().at(0).toObject();
    EXPECT_EQ(first["offset"].toInteger(), 8 * (1 << 20) + 7 * 8);
    EXPECT_EQ(first["expected"].toString(), "0x0000000000000000");
    EXPECT_EQ(first["found"].toString(), "0x8000000000000000");
}

TEST(StressMode, AWrongFloatingPointSumFails) {
    StressFault fault;
    fault.thread = 1;
    fault.pass = 0;  // the thread's first floating-point slice
    fault.kind = StressFaultKind::WrongSum;
    // The slice comes after a pass whenever the pass has earned it: the run goes on until it has.
    const Outcome run = RunRequest(Request(2), fault, 1'000'000);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(LastLine(run.out), "FAIL");
    EXPECT_NE(run.out.find("  errors           1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1. floating-point check, thread 1"), std::string::npos) << run.out;
}

// Eight threads per processor at most: more only share the processors and take long to start.
TEST(StressMode, TooManyThreadsAreRefusedNamingTheCap) {
    const unsigned cap =
        8 * unsigned(std::max<std::size_t>(1, platform::AllowedProcessors().size()));
    const Outcome refused = RunRequest(Request(cap + 1));
    EXPECT_EQ(refused.code, kMisuseExitCode);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "kestrovia: --stress takes at most 8 threads per processor the process may run on: " +
                  std::to_string(cap) + ", not " + std::to_string(cap + 1) + "\n");
}

platform::MemoryStatus Unread() {
    return platform::MemoryStatus{};
}

// An empty or unreadable /proc/meminfo is said as such, with or without --memory.
TEST(StressMode, UnreadableMemoryFiguresAreSaid) {
    platform::SetMemoryStatusSource(&Unread);
    StressRequest sized = Request(2);
    StressRequest unsized = Request(2);
    unsized.memory.reset();
    for (const StressRequest& request : {sized, unsized}) {
        const Outcome run = RunRequest(request);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(
            run.err,
            "kestrovia: cannot size the stress run: the available memory could not be read from "
            "/proc/meminfo\n");
    }
    platform::SetMemoryStatusSource(nullptr);
}

// A run that did not write and verify every byte of its memory once is INCOMPLETE, in the text,
// the JSON and the exit code, however much it verified.
TEST(StressModeOutput, TooShortToCoverItsMemoryIsIncomplete) {
    StressSummary summary;
    summary.threads = summary.threadsStarted = 1;
    summary.pinnedTo = {0};
    summary.duration = 1s;
    summary.figures.elapsed = 1s;
    summary.bufferBytes = summary.regionBytes = 10ull << 30;
    summary.bytesCovered = 2ull << 20;
    summary.figures.bytesVerified = 6ull << 20;
    const std::string text = StressSummaryText(summary, "");
    EXPECT_NE(text.find("  memory covered   2.0 MiB of 10.0 GiB (0.0%)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Too short to cover its memory: 0.0% of it was written and verified"),
              std::string::npos)
        << text;
    EXPECT_EQ(LastLine(text), "INCOMPLETE");
    const QJsonObject stress =
        QJsonDocument::fromJson(QByteArray::fromStdString(StressSummaryJson(summary, "")))
            .object()["stress"]
            .toObject();
    EXPECT_EQ(stress["verdict"].toString(), "INCOMPLETE");
    EXPECT_EQ(stress["bytesCovered"].toInteger(), 2ll << 20);
    EXPECT_EQ(stress["memoryBytes"].toInteger(), 10ll << 30);
    EXPECT_EQ(StressExitCode(summary, 0), kStressIncompleteExitCode);

    summary.bytesCovered = summary.bufferBytes;
    EXPECT_EQ(LastLine(StressSummaryText(summary, "")), "PASS");
    EXPECT_EQ(StressExitCode(summary, 0), 0);
    summary.cutShort = true;  // cut short: INCOMPLETE, and the signal's exit code
    EXPECT_EQ(LastLine(StressSummaryText(summary, "SIGINT")), "INCOMPLETE");
    EXPECT_EQ(StressExitCode(summary, SIGINT), 130);
    summary.figures.errors = 1;
    EXPECT_EQ(LastLine(StressSummaryText(summary, "SIGHUP")), "FAIL");
    EXPECT_EQ(StressExitCode(summary, SIGHUP), 129);
    summary.cutShort = false;
    EXPECT_EQ(StressExitCode(summary, 0), 1);
}

// A run whose time passed before any thread got the processor verified nothing and found nothing
// wrong: INCOMPLETE with its advice and exit code, as a run too short to cover its memory; FAIL
// would call a healthy machine broken.
TEST(StressMode, ARunStarvedOfTheProcessorIsIncompleteNotFailed) {
    StreamCapture out, err;
    const StopSignal stop;
    const int code = RunStressMode(Request(1), {out.File(), err.File(), false}, stop,
                                   [](StressPlan& plan) { plan.duration = 0ms; });
    EXPECT_EQ(code, kStressIncompleteExitCode) << out.Text() << err.Text();
    EXPECT_EQ(LastLine(out.Text()), "INCOMPLETE");
    EXPECT_NE(out.Text().find("\nNothing was verified: the run got too little of the processor"),
              std::string::npos)
        << out.Text();
    EXPECT_NE(out.Text().find("(a longer DURATION, a smaller --memory, or a less busy machine)"),
              std::string::npos)
        << out.Text();
    EXPECT_EQ(out.Text().find("Cut short"), std::string::npos);
}

// Each thread takes a whole number of pages: a size they cannot share so runs smaller, and says
// how much smaller before it starts; one they can share is run as asked, without a word.
TEST(StressMode, AMemorySizeThreadsCannotShareInPagesIsSaid) {
    struct Case {
        const char* size;
        unsigned threads;
        const char* said;  // on standard error; "" for nothing
        const char* memory;
    };
    for (const Case& c :
         {Case{"63K", 1,
               "kestrovia: --memory 63K runs as 61440 bytes (60.0 KiB): each thread takes a whole "
               "number of 4 KiB pages\n",
               "  memory           60.0 KiB, 60.0 KiB per thread\n"},
          Case{"1M", 3,
               "kestrovia: --memory 1M runs as 1044480 bytes (1020.0 KiB): each thread takes a "
               "whole number of 4 KiB pages\n",
               "  memory           1020.0 KiB, 340.0 KiB per thread\n"},
          Case{"64K", 1, "", "  memory           64.0 KiB, 64.0 KiB per thread\n"},
          Case{"12K", 3, "", "  memory           12.0 KiB, 4.0 KiB per thread\n"}}) {
        StressRequest request = Request(c.threads);
        request.memory = c.size;
        const Outcome run = RunRequest(request, std::nullopt, 1);
        EXPECT_EQ(run.code, 0) << c.size << run.out;
        EXPECT_EQ(run.err, c.said) << c.size;
        EXPECT_NE(run.out.find(c.memory), std::string::npos) << c.size << "\n" << run.out;
    }
}

TEST(StressMode, ASizeLargerThanMemoryRunsNothing) {
    StressRequest request = Request(1);
    request.memory = "1000000T";
    const Outcome run = RunRequest(request);
    EXPECT_EQ(run.code, kMisuseExitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("'1000000T' is larger than the available memory"), std::string::npos)
        << run.err;
}

}  // namespace
