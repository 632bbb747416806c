// The program's options: what each accepted command line asks for, and the misuses, each named in
// its message.
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Takes a vector so that tests can write the words as a braced list. The views point at string
// literals, which outlive the call and the returned CommandLine.
CommandLine Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(args);
}

using Tests = std::array<bool, DiagnosticTestCount>;
// Test number n sits at index n - 1. Every entry is spelled out because std::array fills the ones
// left out with false, which would mean a test not chosen.
constexpr Tests kAll{true, true, true, true, true, true, true, true};

// One row of the accepted table. The defaults are what the parser reports when an option is
// absent, so a row stops at its last field that differs. Rows are filled by position: NoSave has
// to write out 1, kAll and 1 before its final false, and a field inserted in the middle would
// shift the values of the longer rows.
struct Accepted {
    const char* name;
    std::vector<std::string_view> args;
    ProgramAction action;
    bool bench = false;
    bool diag = false;
    bool json = false;
    // Stays 1 even in rows without --diag, since the parser's own default is compared as well.
    int passes = 1;
    Tests tests = kAll;
    int runs = 1;
    bool save = true;
};

class CommandLineAccepted : public ::testing::TestWithParam<Accepted> {};

// Compares every field of the row, not just the ones its options touch, so an option that also
// changes something unrelated fails here.
TEST_P(CommandLineAccepted, AsksForWhatItSays) {
    const Accepted& c = GetParam();
    const CommandLine line = Parse(c.args);
    // A command line refused by mistake shows up here as Misuse, and the last check then prints
    // the parser's message.
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.bench, c.bench);
    EXPECT_EQ(line.diag, c.diag);
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.diagPasses, c.passes);
    EXPECT_EQ(line.diagTests, c.tests);
    EXPECT_EQ(line.benchRuns, c.runs);
    EXPECT_EQ(line.save, c.save);
    EXPECT_EQ(line.error, "");
}

// Each name becomes part of a test name, so it must be unique in the table and made of letters and
// digits. In the Tests row, "1,7" sets indexes 0 and 6. In DiagThenAnOption, --json is not taken
// as the pass count, so passes stays 1. HelpWinsOverAReport still expects bench to be true: help
// changes the action but does not clear what the other options set.
const Accepted kAccepted[] = {
    {"Nothing", {}, ProgramAction::Window},
    {"Report", {"--report"}, ProgramAction::Report},
    {"JsonAloneIsAReport", {"--json"}, ProgramAction::Report, false, false, true},
    {"BenchJson", {"--bench", "--json"}, ProgramAction::Report, true, false, true},
    {"DiagOnePassByDefault", {"--diag"}, ProgramAction::Report, false, true},
    {"DiagPasses", {"--diag", "3"}, ProgramAction::Report, false, true, false, 3},
    {"DiagPassesAfterEquals", {"--diag=4"}, ProgramAction::Report, false, true, false, 4},
    {"DiagThenAnOption", {"--diag", "--json"}, ProgramAction::Report, false, true, true, 1},
    {"Tests",
     {"--diag", "2", "--tests", "1,7"},
     ProgramAction::Report,
     false,
     true,
     false,
     2,
     {true, false, false, false, false, false, true, false}},
    {"TestsBeforeDiag",
     {"--tests=8", "--diag"},
     ProgramAction::Report,
     false,
     true,
     false,
     1,
     {false, false, false, false, false, false, false, true}},
    {"Everything",
     {"--report", "--bench", "--diag", "2", "--json"},
     ProgramAction::Report,
     true,
     true,
     true,
     2},
    {"Help", {"--help"}, ProgramAction::Help},
    {"ShortHelp", {"-h"}, ProgramAction::Help},
    {"HelpWinsOverAReport", {"--bench", "--help"}, ProgramAction::Help, true},
    {"Version", {"--version"}, ProgramAction::Version},
    {"Runs",
     {"--bench", "--runs", "3", "--json"},
     ProgramAction::Report,
     true,
     false,
     true,
     1,
     kAll,
     3},
    {"RunsAfterEquals",
     {"--runs=2", "--bench"},
     ProgramAction::Report,
     true,
     false,
     false,
     1,
     kAll,
     2},
    {"NoSave",
     {"--bench", "--no-save"},
     ProgramAction::Report,
     true,
     false,
     false,
     1,
     kAll,
     1,
     false},
    {"WindowWithoutSaving",
     {"--no-save"},
     ProgramAction::Window,
     false,
     false,
     false,
     1,
     kAll,
     1,
     false},
    {"History", {"--history"}, ProgramAction::History},
    {"HistoryJson", {"--history", "--json"}, ProgramAction::History, false, false, true},
    {"Compare", {"--compare"}, ProgramAction::Compare},
    {"Machines", {"--machines"}, ProgramAction::Machines},
    {"MachinesJson", {"--machines", "--json"}, ProgramAction::Machines, false, false, true},
    {"Latency", {"--latency"}, ProgramAction::Latency},
    {"LatencyJson", {"--json", "--latency"}, ProgramAction::Latency, false, false, true},
    {"Stress", {"--stress", "30s"}, ProgramAction::Stress},
    {"Bandwidth", {"--bandwidth"}, ProgramAction::Bandwidth},
    {"BandwidthJson", {"--json", "--bandwidth"}, ProgramAction::Bandwidth, false, false, true},
    // --no-save is one rule for every mode: taken, and meaningless where nothing is stored.
    {"NoSaveWithHistory",
     {"--history", "--no-save"},
     ProgramAction::History,
     false,
     false,
     false,
     1,
     kAll,
     1,
     false},
    {"NoSaveWithLatency",
     {"--no-save", "--latency"},
     ProgramAction::Latency,
     false,
     false,
     false,
     1,
     kAll,
     1,
     false},
    {"NoSaveWithStress",
     {"--stress=1s", "--no-save"},
     ProgramAction::Stress,
     false,
     false,
     false,
     1,
     kAll,
     1,
     false},
    // Options of every mode go with a mode added later too.
    {"NoSaveWithBandwidth",
     {"--bandwidth", "--no-save"},
     ProgramAction::Bandwidth,
     false,
     false,
     false,
     1,
     kAll,
     1,
     false},
    {"HelpWithBandwidth", {"--bandwidth", "--help"}, ProgramAction::Help},
};

// Covers both ways of attaching the file and both orders of the options. The upper-case ending in
// bandwidth.PNG is accepted, and the name is kept exactly as typed.
TEST(CommandLineLatency, PlotFileAfterSpaceOrEquals) {
    EXPECT_EQ(Parse({"--latency", "--plot", "curve.png"}).plotFile, "curve.png");
    const CommandLine svg = Parse({"--plot=out/curve.svg", "--latency"});
    EXPECT_EQ(svg.action, ProgramAction::Latency);
    EXPECT_EQ(svg.plotFile, "out/curve.svg");
    const CommandLine bandwidth = Parse({"--bandwidth", "--plot", "bandwidth.PNG"});
    EXPECT_EQ(bandwidth.action, ProgramAction::Bandwidth) << bandwidth.error;
    EXPECT_EQ(bandwidth.plotFile, "bandwidth.PNG");
}

// The file goes to the run that writes it: the report's runs or the stress run.
TEST(CommandLineMetrics, FileForTheBenchDiagOrStressRun) {
    const CommandLine bench = Parse({"--bench", "--metrics", "/var/lib/x/kestrovia.prom"});
    // Stops before the file is compared if the line was refused, and prints the parser's message
    // as the reason.
    ASSERT_EQ(bench.action, ProgramAction::Report) << bench.error;
    EXPECT_EQ(bench.metricsFile, "/var/lib/x/kestrovia.prom");
    EXPECT_EQ(Parse({"--metrics=d.prom", "--diag"}).metricsFile, "d.prom");
    const CommandLine stress = Parse({"--stress", "10s", "--metrics", "s.prom"});
    ASSERT_EQ(stress.action, ProgramAction::Stress) << stress.error;
    // A stress run carries its file inside its own nested options, whereas the report keeps it
    // directly in CommandLine.
    EXPECT_EQ(stress.stress.metricsFile, "s.prom");
}

// Names each case after its row instead of its index, so a failure report points at the row and
// adding rows does not rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineAccepted, ::testing::ValuesIn(kAccepted),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(CommandLineBandwidthThreads, ACountOrAll) {
    const CommandLine two = Parse({"--bandwidth", "--threads", "2"});
    ASSERT_EQ(two.action, ProgramAction::Bandwidth) << two.error;
    // The thread choice may be absent, so it is asserted before it is dereferenced; the ASSERT
    // ends the test instead of reading an empty value.
    ASSERT_TRUE(two.benchThreads);
    EXPECT_EQ(two.benchThreads->count, 2u);
    const CommandLine all = Parse({"--threads=all", "--bandwidth", "--json"});
    ASSERT_TRUE(all.benchThreads) << all.error;
    // "all" is a flag of its own rather than a special count, and it is stored in the same field
    // that --bench uses.
    EXPECT_TRUE(all.benchThreads->all);
}

TEST(CommandLineBenchThreads, AllOrACountOrTheWindowsRule) {
    const CommandLine all = Parse({"--bench", "--threads", "all", "--json"});
    ASSERT_EQ(all.action, ProgramAction::Report) << all.error;
    ASSERT_TRUE(all.benchThreads);
    EXPECT_TRUE(all.benchThreads->all);
    EXPECT_TRUE(all.json);
    const CommandLine three = Parse({"--threads=3", "--bench"});
    ASSERT_TRUE(three.benchThreads) << three.error;
    // A plain number must leave the flag off, or the count of 3 would compete with it.
    EXPECT_FALSE(three.benchThreads->all);
    EXPECT_EQ(three.benchThreads->count, 3u);
    // Without --threads the choice stays empty, which a caller can tell apart from a count and
    // from "all".
    EXPECT_FALSE(Parse({"--bench"}).benchThreads);
}

// One row of the refused table. The expected text is a part of the message rather than all of it,
// so wording may change as long as the word is named. Quotes inside it are matched too: "'0'" is
// not satisfied by a message that shows '10'.
struct Misused {
    const char* name;
    std::vector<std::string_view> args;
    const char* named;  // what the message must name
};

class CommandLineMisused : public ::testing::TestWithParam<Misused> {};

// Checks three things for each row: the action is Misuse, the message contains the expected text,
// and it has no line break.
TEST_P(CommandLineMisused, IsRefusedNamingTheOffendingWord) {
    const CommandLine line = Parse(GetParam().args);
    EXPECT_EQ(line.action, ProgramAction::Misuse);
    // find returns npos when the text is missing; the whole message is printed then, to show what
    // was named instead.
    EXPECT_NE(line.error.find(GetParam().named), std::string::npos) << line.error;
    EXPECT_EQ(line.error.find('\n'), std::string::npos) << "one line";
}

// Where a value is wrong, the row expects the value as typed, as with '2x'; a value given to a
// flag, as in --report=yes, names the option instead. An option counts as repeated across
// spellings: --tests 8 with --tests=7, or -h with --help. A faulty list is shown whole, so "1,,2"
// and "1,1" appear unsplit. For --since, the right shape is not enough: 2026-02-30 is refused
// because February has no such day, and a time without the closing Z is refused too.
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
    {"ZeroRuns", {"--bench", "--runs", "0"}, "'0'"},
    {"RunsWithoutNumber", {"--bench", "--runs"}, "--runs"},
    {"RunsWithoutBench", {"--runs", "2"}, "--bench"},
    {"HistoryAndCompare", {"--history", "--compare"}, "--compare"},
    {"HistoryWithBench", {"--history", "--bench"}, "--history"},
    {"CompareWithDiag", {"--diag", "--compare"}, "--compare"},
    {"PlotWithoutLatency", {"--plot", "a.png"}, "--latency"},
    {"PlotWithoutFile", {"--latency", "--plot"}, "--plot"},
    {"PlotOfAnotherKind", {"--latency", "--plot", "curve.jpg"}, "'curve.jpg'"},
    {"LatencyWithAReport", {"--latency", "--bench"}, "--latency"},
    {"ValueOnLatency", {"--latency=1"}, "'--latency'"},
    {"LatencyWithBandwidth", {"--latency", "--bandwidth"}, "one at a time"},
    {"BandwidthWithRuns", {"--bandwidth", "--runs", "2"}, "'--runs'"},
    {"DiagTwice", {"--diag", "3", "--json", "--diag"}, "'--diag' is given more than once"},
    {"TestsTwice", {"--diag", "--tests", "8", "--tests=7"}, "'--tests' is given more than once"},
    {"FlagTwice", {"--json", "--report", "--json"}, "'--json'"},
    {"HelpBothWays", {"-h", "--help"}, "'--help'"},
    {"ThreadsWithoutBench", {"--threads", "2"}, "'--bench'"},
    {"ThreadsWithoutCount", {"--bench", "--threads"}, "'--threads'"},
    {"ThreadsZero", {"--bench", "--threads", "0"}, "'0'"},
    // A negative number is a value, refused by its option and shown.
    {"NegativeRuns", {"--bench", "--runs", "-1"}, "'-1'"},
    {"NegativePasses", {"--diag", "-2"}, "'-2'"},
    {"TestListedTwice", {"--diag", "--tests", "1,1"}, "'1,1'"},
    // The stress run follows the same grammar as every other mode.
    {"StressTwice", {"--stress", "1s", "--stress", "2s"}, "'--stress' is given more than once"},
    {"StressThreadsTwice",
     {"--stress", "1s", "--threads", "1", "--threads=2"},
     "'--threads' is given more than once"},
    {"StressMemoryTwice",
     {"--memory", "1G", "--stress", "1s", "--memory", "2G"},
     "'--memory' is given more than once"},
    {"StressJsonTwice", {"--stress", "1s", "--json", "--json"}, "'--json' is given more than once"},
    {"MetricsWithoutARun", {"--report", "--metrics", "m.prom"}, "--bench"},
    {"MetricsWithHistory", {"--history", "--metrics", "m.prom"}, "'--metrics'"},
    {"MetricsTwice",
     {"--bench", "--metrics=a.prom", "--metrics", "b.prom"},
     "'--metrics' is given more than once"},
    {"StressWithBench", {"--stress", "1s", "--bench"}, "'--stress'"},
    {"StressAndHistory", {"--history", "--stress", "1s"}, "'--stress'"},
    {"MemoryWithoutStress", {"--bench", "--memory", "1G"}, "'--stress'"},
    // Runs that travel.
    {"SinceWithoutExport", {"--history", "--since", "2026-12-16"}, "'--since'"},
    {"SinceNotADate", {"--export", "a.jsonl", "--since", "16.12.2026"}, "'16.12.2026'"},
    {"SinceNoSuchDay", {"--export", "a.jsonl", "--since", "2026-02-30"}, "'2026-02-30'"},
    {"SinceLocalTime",
     {"--export", "a.jsonl", "--since", "2026-12-16T08:30:00"},
     "'2026-12-16T08:30:00'"},
    {"ExportAndImport", {"--export", "a.jsonl", "--import", "b.jsonl"}, "one at a time"},
    {"ExportWithoutFile", {"--export"}, "'--export'"},
    {"MachineWithoutCompare", {"--history", "--machine", "epyc"}, "'--machine'"},
    {"MachineEmpty", {"--compare", "--machine="}, "PATTERN"},
    {"LastWithoutCompare", {"--machines", "--last", "3"}, "'--last'"},
    {"LastNotANumber", {"--compare", "--last", "three"}, "'three'"},
    {"LastZero", {"--compare", "--last", "0"}, "'0'"},
    {"MachinesWithCompare", {"--machines", "--compare"}, "--compare"},
};

// Values are compared as text, so the parser has to hand on the date, the file name and the
// pattern unchanged.
TEST(CommandLineExchange, FilesDatesAndPatternsAsGiven) {
    const CommandLine exported = Parse({"--export", "runs.jsonl", "--since", "2026-12-16"});
    ASSERT_EQ(exported.action, ProgramAction::Export) << exported.error;
    EXPECT_EQ(exported.exchangeFile, "runs.jsonl");
    EXPECT_EQ(exported.since, "2026-12-16");
    // A date may carry a time when it ends in Z; the same form without the Z is among the refused
    // rows.
    EXPECT_EQ(Parse({"--since=2026-12-16T08:30:00Z", "--export=x"}).since, "2026-12-16T08:30:00Z");
    const CommandLine imported = Parse({"--import", "runs.jsonl"});
    ASSERT_EQ(imported.action, ProgramAction::Import) << imported.error;
    // Import fills the same field as export, so the action alone tells whether the file is to be
    // read or written.
    EXPECT_EQ(imported.exchangeFile, "runs.jsonl");
    // The pattern arrives as one argument, so its space belongs to it and does not start a new
    // word.
    const CommandLine compared = Parse({"--compare", "--machine", "Xeon Gold", "--json"});
    ASSERT_EQ(compared.action, ProgramAction::Compare) << compared.error;
    EXPECT_EQ(compared.machinePattern, "Xeon Gold");
    // No pattern is an absent value rather than an empty one; an empty pattern given as --machine=
    // is refused.
    EXPECT_FALSE(Parse({"--compare"}).machinePattern);
    // The two narrowing options can be combined, in either order with their values after a space.
    // Without --last the count is 1, as the next check shows.
    EXPECT_EQ(Parse({"--compare", "--last", "3", "--machine", "xeon"}).compareRecent, 3);
    EXPECT_EQ(Parse({"--compare"}).compareRecent, 1);
}

// The prefix Cases is used for the accepted table as well; the fixture name keeps the two sets of
// tests apart.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineMisused, ::testing::ValuesIn(kMisused),
                         [](const auto& c) { return std::string(c.param.name); });

// The usage line printed after a misuse is the first line of the help text; it names every option.
TEST(CommandLineTexts, UsageLineNamesEveryOption) {
    const std::string usage = UsageText();
    // Cuts at the first line break, so an option described only further down in the help does not
    // count as named in the usage line.
    const std::string line = usage.substr(0, usage.find('\n'));
    // The space after the program name is part of the check: the name has to end there and
    // something has to follow it.
    EXPECT_TRUE(line.starts_with("Usage: kestrovia ")) << line;
    for (const char* option : {"--report", "--bench", "--runs", "--diag", "--tests", "--json",
                               "--no-save", "--history", "--compare", "--latency", "--plot",
                               "--help", "--version", "--stress", "--threads", "--memory"})
        EXPECT_NE(line.find(option), std::string::npos) << option;
}

// Every option of the table has its line in --help (which the manual page and the completion
// read), with its argument as the parser takes it.
TEST(CommandLineTexts, HelpHasALinePerOptionOfTheTable) {
    const std::string help = UsageText();
    // The leading line break and two spaces tie each entry to the start of a line, so a mention
    // inside a sentence does not match. The inner spaces fix the column: an option with its
    // argument is padded to 17 characters, as --json with 11 spaces or --plot FILE with 6.
    // --stress DURATION already fills 17 and is followed by two spaces, so its description starts
    // further right.
    for (const char* line :
         {"\n  --diag [PASSES]  also press Test it", "\n  --plot FILE      with --latency",
          "\n  --stress DURATION  without the window", "\n  --threads N|all  with --bench",
          "\n  --json           one JSON document", "\n  --help           this text"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    EXPECT_NE(help.find("KiB"), std::string::npos) << "the binary suffixes are named";
}

}  // namespace
