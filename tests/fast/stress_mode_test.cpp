// The stress run from the command line, in process: its words, short runs with one and two
// threads, the injected fault, and a SIZE the machine cannot give.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/modes/stress_mode.h"
#include "support/stream_capture.h"

namespace {

using namespace std::chrono_literals;

TEST(StressCommandLine, ReadsItsWords) {
    const std::vector<std::string_view> args{"--threads", "2", "--stress", "10m", "--memory=512M", "--json",
                                             "--plot", "run.svg"};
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

Outcome RunRequest(const StressRequest& request, const std::optional<StressFault>& fault = std::nullopt) {
    StreamCapture out, err;
    const StopSignal stop;
    const int code = RunStressMode(request, {out.File(), err.File(), false}, stop, fault);
    return {code, out.Text(), err.Text()};
}

StressRequest Request(unsigned threads, bool json = false) {
    StressRequest request;
    request.duration = 1s;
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

TEST_P(StressModeRun, SummarisesAPassingSecond) {
    const unsigned threads = GetParam();
    const Outcome run = RunRequest(Request(threads));
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(LastLine(run.out), "PASS");
    EXPECT_NE(run.out.find("  threads          " + std::to_string(threads)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  errors           0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" of 1 s\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Cut short"), std::string::npos);
    // Not a terminal and shorter than a minute: nothing on standard error.
    EXPECT_EQ(run.err, "");
}

TEST_P(StressModeRun, JsonForScripts) {
    const unsigned threads = GetParam();
    const Outcome run = RunRequest(Request(threads, true));
    EXPECT_EQ(run.code, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    const QJsonObject stress = document.object()["stress"].toObject();
    EXPECT_EQ(stress["threads"].toInt(), int(threads));
    EXPECT_EQ(stress["pinnedTo"].toArray().size(), qsizetype(threads));
    EXPECT_EQ(stress["verdict"].toString(), "PASS");
    EXPECT_TRUE(stress["completed"].toBool());
    EXPECT_EQ(stress["errors"].toInteger(-1), 0);
    EXPECT_GE(stress["bytesVerified"].toDouble(), 16.0 * (1 << 20));
    EXPECT_TRUE(stress["firstErrors"].toArray().isEmpty());
    // A second's run: one entry a second, the part the run ended in kept only when it is long.
    const QJsonArray timeline = stress["timeline"].toArray();
    ASSERT_GE(timeline.size(), 1);
    ASSERT_LE(timeline.size(), 2);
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

    const Outcome json = RunRequest(Request(2, true), StressFault{1, 0, 7, 63});
    const QJsonObject stress = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object()["stress"].toObject();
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
    const Outcome run = RunRequest(Request(2), fault);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(LastLine(run.out), "FAIL");
    EXPECT_NE(run.out.find("  errors           1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1. floating-point check, thread 1"), std::string::npos) << run.out;
}

TEST(StressMode, ASizeLargerThanMemoryRunsNothing) {
    StressRequest request = Request(1);
    request.memory = "1000000T";
    const Outcome run = RunRequest(request);
    EXPECT_EQ(run.code, kMisuseExitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("'1000000T' is larger than the available memory"), std::string::npos) << run.err;
}

}  // namespace
