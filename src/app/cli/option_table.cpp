/*
 * Holds the table of the program's options and the functions that take their values. The parser
 * finds an entry with FindOption, uses its argument kind to decide whether a value belongs to it,
 * and calls its take function, which checks the value and stores it in the CommandLine. A take
 * function returns an empty string when it accepts and otherwise the message for the user. None of
 * them looks at other options: what goes together is settled afterwards from the modes, asks and
 * needs of the entries.
 */
#include "app/cli/option_table.h"

#include <charconv>
#include <climits>
#include <optional>

#include "app/cli/command_line.h"
#include "history/run_record.h"

namespace {

using enum ProgramAction;

// A whole number from `low` to `high`, nothing before or after it.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no blanks and takes no '+', and it reports a number too large for int as an
    // error. Comparing end refuses leftovers such as the "x" of "5x"; an empty text fails as well.
    // "-1" does parse and is turned down by the range below.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// For options whose presence is enough: the parser sees from the entry's asks what was wanted, so
// there is nothing to store.
std::string TakeNothing(CommandLine&, std::string_view) {
    return {};
}

std::string TakeBench(CommandLine& line, std::string_view) {
    line.bench = true;
    return {};
}

std::string TakeJson(CommandLine& line, std::string_view) {
    line.json = true;
    return {};
}

std::string TakeNoSave(CommandLine& line, std::string_view) {
    line.save = false;
    return {};
}

std::string TakeThreads(CommandLine& line, std::string_view value) {
    // The count may be meant for the stress run or for another mode, and the option that decides
    // may come later on the line. It is therefore kept in line.threads, and ParseCommandLine hands
    // it on once the mode is known.
    auto threads = ParseThreadCount(value);
    if (!threads.value) return std::move(threads.error);
    line.threads = threads.value;
    return {};
}

std::string TakeDiag(CommandLine& line, std::string_view value) {
    line.diag = true;
    // Without a value diagPasses keeps its default of one pass. The parser refuses "--diag="
    // before calling this, so empty always means that no value was given.
    if (value.empty()) return {};
    const auto number = WholeNumber(value, 1, INT_MAX);
    if (!number) return "PASSES of --diag must be a whole number from 1, not " + Quoted(value);
    line.diagPasses = *number;
    return {};
}

// "7" or "1,2,7": test numbers separated by commas, each at most once.
std::string TakeTests(CommandLine& line, std::string_view value) {
    // Starts with no test chosen and replaces the default of all tests only after the whole list
    // has been read, so a bad list leaves diagTests as it was.
    std::array<bool, DiagnosticTestCount> chosen{};
    std::string_view list = value;
    for (;;) {
        const std::size_t comma = list.find(',');
        // "1,2,7" sets the entries 0, 1 and 6. The numbers are compared by value, so "7,07" counts
        // as the same test twice.
        const auto number = WholeNumber(list.substr(0, comma), 1, int(DiagnosticTestCount));
        if (!number) {
            return "LIST of --tests takes test numbers 1 to " +
                   std::to_string(DiagnosticTestCount) + " separated by commas, not " +
                   Quoted(value);
        }
        bool& test = chosen[std::size_t(*number - 1)];
        if (test) return "test " + std::to_string(*number) + " is listed twice in " + Quoted(value);
        test = true;
        if (comma == std::string_view::npos) break;
        // Goes on even when nothing follows the comma: "1," leaves an empty rest, which
        // WholeNumber refuses in the next round, as it does the gap in "1,,2".
        list.remove_prefix(comma + 1);
    }
    line.diagTests = chosen;
    return {};
}

std::string TakeRuns(CommandLine& line, std::string_view value) {
    const auto number = WholeNumber(value, 1, INT_MAX);
    if (!number) return "N of --runs must be a whole number from 1, not " + Quoted(value);
    line.benchRuns = *number;
    return {};
}

std::string TakeLimit(CommandLine& line, std::string_view value) {
    // No value at all stands for no limit. It has to be stored explicitly, because the field
    // starts out as 20 and leaving it alone would list 20 runs.
    if (value == "all") {
        line.historyLimit = std::nullopt;
        return {};
    }
    const auto number = WholeNumber(value, 1, INT_MAX);
    if (!number) return "N of --limit must be a whole number from 1 or 'all', not " + Quoted(value);
    line.historyLimit = *number;
    return {};
}

std::string TakePlot(CommandLine& line, std::string_view value) {
    // Accepts the ending in all small or all capital letters; a mixed one such as ".Png" is
    // refused.
    if (!value.ends_with(".png") && !value.ends_with(".svg") && !value.ends_with(".PNG") &&
        !value.ends_with(".SVG"))
        return "FILE of --plot must end in .png or .svg, not " + Quoted(value);
    line.plotFile = std::string(value);
    // The stress run has a request of its own with its own file name, and the mode may not be
    // known yet, so both places are filled. TakeMetrics does the same.
    line.stress.plotFile = line.plotFile;
    return {};
}

std::string TakeMetrics(CommandLine& line, std::string_view value) {
    if (value.empty()) return "FILE of --metrics must name a file";
    line.metricsFile = std::string(value);
    line.stress.metricsFile = line.metricsFile;
    return {};
}

std::string TakeStress(CommandLine& line, std::string_view value) {
    const auto duration = ParseStressDuration(value);
    if (!duration.value) return duration.error;
    line.stress.duration = *duration.value;
    return {};
}

std::string TakeMemory(CommandLine& line, std::string_view value) {
    // Kept as text: the size is not parsed here, so a malformed one does not make the command line
    // a misuse at this point.
    line.stress.memory = std::string(value);
    return {};
}

std::string TakeExchangeFile(CommandLine& line, std::string_view value) {
    // Shared by --export and --import, which is why the message names neither. One field is enough
    // for both: each asks for a mode of its own, and the parser refuses two of those together.
    if (value.empty()) return "FILE must not be empty";
    line.exchangeFile = std::string(value);
    return {};
}

std::string TakeSince(CommandLine& line, std::string_view value) {
    // Tries the value as a day first and then as a full moment. Whichever form was given is stored
    // unchanged, so a reader of line.since has to cope with both.
    if (!history::IsUtcTime(value, true) && !history::IsUtcTime(value))
        return "DATE of --since must be a day as 2026-12-16 or a moment as 2026-12-16T08:30:00Z "
               "(UTC), not " +
               Quoted(value);
    line.since = std::string(value);
    return {};
}

std::string TakeLast(CommandLine& line, std::string_view value) {
    const auto number = WholeNumber(value, 1, INT_MAX);
    if (!number) return "N of --last must be a whole number from 1, not " + Quoted(value);
    line.compareRecent = *number;
    return {};
}

std::string TakeMachine(CommandLine& line, std::string_view value) {
    if (value.empty()) return "PATTERN of --machine must not be empty";
    line.machinePattern = std::string(value);
    return {};
}

// The order of these definitions matters: kPrinting is built from kReport and the table from both,
// and constants of one file are initialised from top to bottom.
const Modes kReport = ModeBit(Report);
const Modes kPrinting = kReport | ModeBit(History) | ModeBit(Compare) | ModeBit(Machines) |
                        ModeBit(Latency) | ModeBit(Bandwidth) | ModeBit(Stress);

// Each entry gives, in order: name, short name, argument kind, argument name, modes that take the
// option, mode it asks for, options of which one must be present, help and take function. Asking
// for Window means asking for no mode. Needs are full names with single blanks between them. For
// example, --plot has the Latency, Bandwidth and Stress bits and needs one of those three options:
// "--stress 30s --plot run.svg" passes, "--plot run.svg" alone is refused. The order of the
// entries is the order in the usage text.
const OptionSpec kOptions[] = {
    {"--report",
     {},
     Argument::None,
     {},
     kReport,
     Report,
     {},
     "the CPU Info and Ram Info pages after start-up",
     TakeNothing},
    {"--bench",
     {},
     Argument::None,
     {},
     kReport,
     Report,
     {},
     "also press RUN and print the benchmark's results and scores",
     TakeBench},
    {"--threads",
     {},
     Argument::Required,
     "N|all",
     kReport | ModeBit(Stress) | ModeBit(Bandwidth),
     Window,
     "--bench --stress --bandwidth",
     "with --bench: N instances of each multi-thread workload; with\n"
     "--stress: N threads (all: one per processor the process may\n"
     "run on; the stress run's default); with --bandwidth: N pinned\n"
     "threads, each on its own block (1)",
     TakeThreads},
    {"--diag",
     {},
     Argument::Optional,
     "PASSES",
     kReport,
     Report,
     {},
     "also press Test it and run the diagnostic PASSES times (1)",
     TakeDiag},
    {"--tests",
     {},
     Argument::Required,
     "LIST",
     kReport,
     Window,
     "--diag",
     "the diagnostic tests to tick, numbered 1 to 8 in their order\n"
     "on the page, separated by commas, each once (all of them)",
     TakeTests},
    {"--runs",
     {},
     Argument::Required,
     "N",
     kReport,
     Window,
     "--bench",
     "with --bench: N complete runs, then per result its median,\n"
     "minimum, maximum and spread",
     TakeRuns},
    {"--json",
     {},
     Argument::None,
     {},
     kPrinting,
     Window,
     {},
     "one JSON document instead of text",
     TakeJson},
    {"--no-save",
     {},
     Argument::None,
     {},
     AllModes(),
     Window,
     {},
     "keep finished benchmark and stress runs out of the result\n"
     "history (taken by every mode; the others have nothing to keep)",
     TakeNoSave},
    {"--history",
     {},
     Argument::None,
     {},
     ModeBit(History),
     History,
     {},
     "list the runs in the result history, newest first",
     TakeNothing},
    {"--limit",
     {},
     Argument::Required,
     "N|all",
     ModeBit(History),
     Window,
     "--history",
     "with --history: how many runs to list (20)",
     TakeLimit},
    {"--compare",
     {},
     Argument::None,
     {},
     ModeBit(Compare),
     Compare,
     {},
     "the last run made here beside the median of the earlier runs\n"
     "on the same machine, per figure with a verdict: faster, slower\n"
     "or within noise (a rank test at 5%, or with fewer than 3 runs on\n"
     "a side the earlier runs' range)",
     TakeNothing},
    {"--last",
     {},
     Argument::Required,
     "N",
     ModeBit(Compare),
     Window,
     "--compare",
     "with --compare: the median of the last N runs made here in\n"
     "place of the last run alone (1)",
     TakeLast},
    {"--machine",
     {},
     Argument::Required,
     "PATTERN",
     ModeBit(Compare),
     Window,
     "--compare",
     "with --compare: beside the median of the runs (imported ones\n"
     "too) of the machines whose description, as --history shows it,\n"
     "contains PATTERN, letters in either case",
     TakeMachine},
    {"--machines",
     {},
     Argument::None,
     {},
     ModeBit(Machines),
     Machines,
     {},
     "one row per machine in the result history (its own and imported\n"
     "ones): runs, median total score and spread, and the ratio to the\n"
     "other machines of its processor; \"slow for its model\" when its\n"
     "runs are significantly (rank test at 5%) and over 5% below theirs",
     TakeNothing},
    {"--export",
     {},
     Argument::Required,
     "FILE",
     ModeBit(Export),
     Export,
     {},
     "write the stored runs (benchmark and stress) into FILE as JSON\n"
     "lines, one run a line, each with its id and machine",
     TakeExchangeFile},
    {"--since",
     {},
     Argument::Required,
     "DATE",
     ModeBit(Export),
     Window,
     "--export",
     "with --export: only runs finished on or after DATE (UTC), a day\n"
     "as 2026-12-16 or a moment as 2026-12-16T08:30:00Z",
     TakeSince},
    {"--import",
     {},
     Argument::Required,
     "FILE",
     ModeBit(Import),
     Import,
     {},
     "add the runs of another machine's --export FILE, each run once\n"
     "(a run already stored is left out); a bad line: nothing added",
     TakeExchangeFile},
    {"--latency",
     {},
     Argument::None,
     {},
     ModeBit(Latency),
     Latency,
     {},
     "measure the memory latency curve (a few seconds) and print it\n"
     "with the cache sizes the processor reports",
     TakeNothing},
    {"--bandwidth",
     {},
     Argument::None,
     {},
     ModeBit(Bandwidth),
     Bandwidth,
     {},
     "measure read, write and copy bandwidth by block size (a few\n"
     "seconds) and print it with the peak read figure of each level",
     TakeNothing},
    {"--plot",
     {},
     Argument::Required,
     "FILE",
     ModeBit(Latency) | ModeBit(Bandwidth) | ModeBit(Stress),
     Window,
     "--latency --bandwidth --stress",
     "with --latency or --bandwidth: also draw the curve into FILE\n"
     "(.png or .svg); with --stress: throughput, clock and\n"
     "temperature over time",
     TakePlot},
    {"--stress",
     {},
     Argument::Required,
     "DURATION",
     ModeBit(Stress),
     Stress,
     {},
     "without the window: load every processor and the memory for\n"
     "DURATION (30s, 10m, 2h; a bare number counts seconds), writing\n"
     "patterns and reading them back between integer and\n"
     "floating-point checks; ends with PASS, INCOMPLETE (cut short,\n"
     "or too short or too starved of the processor to cover all of\n"
     "its memory) or FAIL",
     TakeStress},
    {"--memory",
     {},
     Argument::Required,
     "SIZE",
     ModeBit(Stress),
     Window,
     "--stress",
     "memory of the stress run, e.g. 512M or 2G (a quarter of the\n"
     "available memory, at most 512M per thread); K, M, G, T, KiB,\n"
     "MiB, GiB, TiB (and KB ... TB) all count in powers of 1024; each\n"
     "thread takes a whole number of 4 KiB pages (a size they cannot\n"
     "share so runs a little smaller, and says so)",
     TakeMemory},
    {"--metrics",
     {},
     Argument::Required,
     "FILE",
     kReport | ModeBit(Stress),
     Window,
     "--bench --diag --stress",
     "with --bench, --diag or --stress: also write the results to\n"
     "FILE in the Prometheus text format (for node_exporter's\n"
     "textfile collector), replacing it whole once the run has ended",
     TakeMetrics},
    {"--help", "-h", Argument::None, {}, AllModes(), Help, {}, "this text", TakeNothing},
    {"--version", {}, Argument::None, {}, AllModes(), Version, {}, "the version", TakeNothing},
};

}  // namespace

Modes ModeBit(ProgramAction action) {
    // Window is 0 and gets 1, Report gets 2, History 4. The shift has to stay below the width of
    // unsigned, which limits how many actions there can be.
    return 1u << unsigned(action);
}

// Every mode: all values of ProgramAction before Misuse, so that a new mode is counted as well.
Modes AllModes() {
    // Misuse is the thirteenth value, so its bit is 4096 and one less is 4095, the twelve bits
    // below it. This holds only while Misuse stays last: an action added after it would be left
    // out.
    return ModeBit(Misuse) - 1;
}

std::span<const OptionSpec> Options() {
    return kOptions;
}

// Matches the whole name with its case, so an abbreviation such as "--lat" is not found, and null
// stands for an unknown option. The result points into the table itself; the parser relies on that
// when it compares pointers to notice an option given twice.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& option : kOptions) {
        // Many entries have no short name; without the test for that, an empty name would match
        // the first of them.
        if (option.name == name || (!option.shortName.empty() && option.shortName == name))
            return &option;
    }
    return nullptr;
}
