// The program's options: what each accepted command line asks for, and the misuses, each named in
// its message.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace {

CommandLine Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

using Tests = std::array<bool, kDiagnosticTests>;
constexpr Tests kAll{true, true, true, true, true, true, true, true};

struct Accepted {
    const char* name;
    std::vector<std::string_view> args;
    ProgramAction action;
    bool bench = false;
    bool diag = false;
    bool json = false;
    int passes = 1;
    Tests tests = kAll;
};

class CommandLineAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(CommandLineAccepted, AsksForWhatItSays) {
    const Accepted& c = GetParam();
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.bench, c.bench);
    EXPECT_EQ(line.diag, c.diag);
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.diagPasses, c.passes);
    EXPECT_EQ(line.diagTests, c.tests);
    EXPECT_EQ(line.error, "");
}

const Accepted kAccepted[] = {
    {"Nothing", {}, ProgramAction::Window},
    {"Report", {"--report"}, ProgramAction::Report},
    {"JsonAloneIsAReport", {"--json"}, ProgramAction::Report, false, false, true},
    {"BenchJson", {"--bench", "--json"}, ProgramAction::Report, true, false, true},
    {"DiagOnePassByDefault", {"--diag"}, ProgramAction::Report, false, true},
    {"DiagPasses", {"--diag", "3"}, ProgramAction::Report, false, true, false, 3},
    {"DiagPassesAfterEquals", {"--diag=4"}, ProgramAction::Report, false, true, false, 4},
    {"DiagThenAnOption", {"--diag", "--json"}, ProgramAction::Report, false, true, true, 1},
    {"Tests", {"--diag", "2", "--tests", "1,7"}, ProgramAction::Report, false, true, false, 2,
     {true, false, false, false, false, false, true, false}},
    {"TestsBeforeDiag", {"--tests=8", "--diag"}, ProgramAction::Report, false, true, false, 1,
     {false, false, false, false, false, false, false, true}},
    {"Everything", {"--report", "--bench", "--diag", "2", "--json"}, ProgramAction::Report, true,
     true, true, 2},
    {"Help", {"--help"}, ProgramAction::Help},
    {"ShortHelp", {"-h"}, ProgramAction::Help},
    {"HelpWinsOverAReport", {"--bench", "--help"}, ProgramAction::Help, true},
    {"Version", {"--version"}, ProgramAction::Version},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineAccepted, ::testing::ValuesIn(kAccepted),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(CommandLineBenchThreads, AllOrACountOrTheWindowsRule) {
    const CommandLine all = Parse({"--bench", "--threads", "all", "--json"});
    ASSERT_EQ(all.action, ProgramAction::Report) << all.error;
    ASSERT_TRUE(all.benchThreads);
    EXPECT_TRUE(all.benchThreads->all);
    EXPECT_TRUE(all.json);
    const CommandLine three = Parse({"--threads=3", "--bench"});
    ASSERT_TRUE(three.benchThreads) << three.error;
    EXPECT_FALSE(three.benchThreads->all);
    EXPECT_EQ(three.benchThreads->count, 3u);
    EXPECT_FALSE(Parse({"--bench"}).benchThreads);
}

struct Misused {
    const char* name;
    std::vector<std::string_view> args;
    const char* named;  // what the message must name
};

class CommandLineMisused : public ::testing::TestWithParam<Misused> {};

TEST_P(CommandLineMisused, IsRefusedNamingTheOffendingWord) {
    const CommandLine line = Parse(GetParam().args);
    EXPECT_EQ(line.action, ProgramAction::Misuse);
    EXPECT_NE(line.error.find(GetParam().named), std::string::npos) << line.error;
    EXPECT_EQ(line.error.find('\n'), std::string::npos) << "one line";
}

const Misused kMisused[] = {
    {"UnknownOption", {"--bogus"}, "'--bogus'"},
    {"UnknownAfterGoodOnes", {"--report", "--json", "-x"}, "'-x'"},
    {"BareWord", {"report"}, "'report'"},
    {"ZeroPasses", {"--diag", "0"}, "'0'"},
    {"WordAsPasses", {"--diag", "many"}, "'many'"},
    {"PassesBeyondRange", {"--diag", "99999999999"}, "'99999999999'"},
    {"PassesWithTrailingText", {"--diag=2x"}, "'2x'"},
    {"TestNumberTooHigh", {"--diag", "--tests", "9"}, "'9'"},
    {"EmptyTestNumber", {"--diag", "--tests", "1,,2"}, "'1,,2'"},
    {"TestsWithoutList", {"--diag", "--tests"}, "--tests"},
    {"TestsWithoutDiag", {"--tests", "1"}, "--diag"},
    {"ValueOnAFlag", {"--report=yes"}, "'--report'"},
    {"ThreadsWithoutBench", {"--threads", "2"}, "'--bench'"},
    {"ThreadsWithoutCount", {"--bench", "--threads"}, "'--threads'"},
    {"ThreadsZero", {"--bench", "--threads", "0"}, "'0'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineMisused, ::testing::ValuesIn(kMisused),
                         [](const auto& c) { return std::string(c.param.name); });

// The usage line printed after a misuse is the first line of the help text; it names every option.
TEST(CommandLineTexts, UsageLineNamesEveryOption) {
    const std::string usage = UsageText();
    const std::string line = usage.substr(0, usage.find('\n'));
    EXPECT_TRUE(line.starts_with("Usage: kestrovia ")) << line;
    for (const char* option :
         {"--report", "--bench", "--diag", "--tests", "--json", "--help", "--version", "--stress",
          "--threads", "--memory"})
        EXPECT_NE(line.find(option), std::string::npos) << option;
}

}  // namespace
