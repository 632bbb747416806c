#include "app/cli/command_line.h"

#include <charconv>
#include <climits>
#include <optional>
#include <set>

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrovia [--report] [--bench [--runs N] [--threads N|all]] [--diag [PASSES]] "
    "[--tests LIST] [--json] [--no-save] | --history [--json] | --compare [--json] | "
    "--latency [--plot FILE] [--json] | --stress DURATION [--threads N|all] [--memory SIZE] "
    "[--json] [--plot FILE] | --help | --version";

// A whole number from `low` to `high`, nothing before or after it.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// "7" or "1,2,7": test numbers separated by commas.
std::optional<std::array<bool, kDiagnosticTests>> TestList(std::string_view list) {
    std::array<bool, kDiagnosticTests> chosen{};
    for (;;) {
        const std::size_t comma = list.find(',');
        const auto number = WholeNumber(list.substr(0, comma), 1, kDiagnosticTests);
        if (!number) return std::nullopt;
        chosen[std::size_t(*number - 1)] = true;
        if (comma == std::string_view::npos) return chosen;
        list.remove_prefix(comma + 1);
    }
}

CommandLine Misuse(std::string message) {
    CommandLine misuse;
    misuse.action = ProgramAction::Misuse;
    misuse.error = std::move(message);
    return misuse;
}

// "--name=value" gives value; "--name" gives nothing.
struct Option {
    std::string_view name;
    std::optional<std::string_view> value;
};

Option Split(std::string_view word) {
    const std::size_t equals = word.find('=');
    if (!word.starts_with("--") || equals == std::string_view::npos) return {word, std::nullopt};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
    CommandLine line;
    if (AsksForStress(args)) {
        auto stress = ParseStressWords(args);
        if (!stress.value) return Misuse(std::move(stress.error));
        line.action = ProgramAction::Stress;
        line.stress = *stress.value;
        return line;
    }
    bool help = false;
    bool version = false;
    bool report = false;
    bool testsGiven = false;
    bool runsGiven = false;
    bool history = false;
    bool compare = false;
    bool latency = false;
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option option = Split(args[i]);
        // The value of an option that takes one: after '=' or as the next word.
        const auto nextWord = [&]() -> std::optional<std::string_view> {
            if (option.value) return option.value;
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) return args[++i];
            return std::nullopt;
        };
        const bool takesValue = option.name == "--diag" || option.name == "--tests" ||
                                option.name == "--runs" || option.name == "--plot" ||
                                option.name == "--threads";
        if (option.value && !takesValue) {
            return Misuse("option '" + std::string(option.name) + "' takes no value");
        }
        // A second --diag or --tests would silently replace the first: refuse it.
        const std::string_view name = option.name == "-h" ? "--help" : option.name;
        if (name.starts_with("--") && !seen.insert(name).second) {
            return Misuse("option '" + std::string(name) + "' is given more than once");
        }
        if (option.name == "--help" || option.name == "-h") {
            help = true;
        } else if (option.name == "--version") {
            version = true;
        } else if (option.name == "--report") {
            report = true;
        } else if (option.name == "--bench") {
            line.bench = true;
        } else if (option.name == "--latency") {
            latency = true;
        } else if (option.name == "--plot") {
            const auto file = nextWord();
            if (!file || file->empty()) return Misuse("option '--plot' needs a FILE ending in .png or .svg");
            if (!file->ends_with(".png") && !file->ends_with(".svg") && !file->ends_with(".PNG") &&
                !file->ends_with(".SVG"))
                return Misuse("FILE of --plot must end in .png or .svg, not '" + std::string(*file) + "'");
            line.plotFile = std::string(*file);
        } else if (option.name == "--json") {
            line.json = true;
        } else if (option.name == "--no-save") {
            line.save = false;
        } else if (option.name == "--history") {
            history = true;
        } else if (option.name == "--compare") {
            compare = true;
        } else if (option.name == "--runs") {
            const auto runs = nextWord();
            const auto number = runs ? WholeNumber(*runs, 1, INT_MAX) : std::nullopt;
            if (!number) {
                return Misuse("N of --runs must be a whole number from 1, not '" +
                              std::string(runs.value_or("")) + "'");
            }
            line.benchRuns = *number;
            runsGiven = true;
        } else if (option.name == "--diag") {
            line.diag = true;
            line.diagPasses = 1;
            if (const auto passes = nextWord()) {
                const auto number = WholeNumber(*passes, 1, INT_MAX);
                if (!number) {
                    return Misuse("PASSES of --diag must be a whole number from 1, not '" +
                                  std::string(*passes) + "'");
                }
                line.diagPasses = *number;
            }
        } else if (option.name == "--tests") {
            const auto list = nextWord();
            if (!list) return Misuse("option '--tests' needs a LIST such as 1,2,7");
            const auto chosen = TestList(*list);
            if (!chosen) {
                return Misuse("LIST of --tests takes test numbers 1 to 8 separated by commas, not '" +
                              std::string(*list) + "'");
            }
            line.diagTests = *chosen;
            testsGiven = true;
        } else if (option.name == "--threads") {
            const auto word = nextWord();
            if (!word) return Misuse("option '--threads' needs N or 'all'");
            auto threads = ParseThreadCount(*word);
            if (!threads.value) return Misuse(std::move(threads.error));
            line.benchThreads = threads.value;
        } else if (option.name.starts_with("-")) {
            return Misuse("unknown option '" + std::string(option.name) + "'");
        } else {
            return Misuse("unexpected argument '" + std::string(option.name) + "'");
        }
    }
    if (testsGiven && !line.diag) return Misuse("option '--tests' needs '--diag'");
    if (runsGiven && !line.bench) return Misuse("option '--runs' needs '--bench'");
    const bool reportAsked = report || line.bench || line.diag;
    if (history && compare) return Misuse("options '--history' and '--compare' go one at a time");
    if ((history || compare) && reportAsked) {
        return Misuse(std::string("option '") + (history ? "--history" : "--compare") +
                      "' prints stored runs and takes no '--report', '--bench' or '--diag'");
    }
    if (!line.plotFile.empty() && !latency) return Misuse("option '--plot' needs '--latency'");
    if (latency && (report || line.bench || line.diag || history || compare))
        return Misuse("option '--latency' goes only with '--plot' and '--json'");
    if (line.benchThreads && !line.bench) return Misuse("option '--threads' needs '--bench' or '--stress'");
    if (help) {
        line.action = ProgramAction::Help;
    } else if (version) {
        line.action = ProgramAction::Version;
    } else if (history) {
        line.action = ProgramAction::History;
    } else if (compare) {
        line.action = ProgramAction::Compare;
    } else if (latency) {
        line.action = ProgramAction::Latency;
    } else if (report || line.bench || line.diag || line.json) {
        line.action = ProgramAction::Report;
    }
    return line;
}

std::string UsageText() {
    return std::string(kUsage) +
           "\n"
           "\n"
           "Without options the window opens. --report, --bench, --diag and --json run the same\n"
           "window on Qt's offscreen platform, without a display, and print what it shows.\n"
           "Every finished benchmark run, from the window or a report, is added to the result\n"
           "history in $XDG_DATA_HOME/kestrovia/results.sqlite (~/.local/share by default).\n"
           "\n"
           "  --report         the CPU Info and Ram Info pages after start-up\n"
           "  --bench          also press RUN and print the benchmark's results and scores\n"
           "  --threads N|all  with --bench: N instances of each multi-thread workload; with\n"
           "                   --stress: N threads (all: one per processor the process may\n"
           "                   run on; the stress run's default)\n"
           "  --diag [PASSES]  also press Test it and run the diagnostic PASSES times (1)\n"
           "  --tests LIST     the diagnostic tests to tick, numbered 1 to 8 in their order\n"
           "                   on the page, separated by commas (all of them)\n"
           "  --runs N         with --bench: N complete runs, then per result its median,\n"
           "                   minimum, maximum and spread\n"
           "  --json           one JSON document instead of text\n"
           "  --no-save        keep finished benchmark runs out of the result history\n"
           "  --history        list the runs in the result history\n"
           "  --compare        the last stored run beside the median of the earlier runs on\n"
           "                   the same machine\n"
           "  --latency        measure the memory latency curve (a few seconds) and print it\n"
           "                   with the cache sizes the processor reports\n"
           "  --plot FILE      with --latency: also draw the curve into FILE (.png or .svg);\n"
           "                   with --stress: throughput, clock and temperature over time\n"
           "  --stress DURATION  without the window: load every processor and the memory for\n"
           "                   DURATION (30s, 10m, 2h), writing patterns and reading them back\n"
           "                   between integer and floating-point checks; ends with PASS or FAIL\n"
           "  --memory SIZE    memory of the stress run, e.g. 512M or 2G (a quarter of the\n"
           "                   available memory, at most 512M per thread)\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "\n"
           "Without a display the window gives way to the report.\n"
           "\n"
           "Exit code: 0 when done, 1 when the diagnostic found errors, the stress run said FAIL,\n"
           "the window reported an error, standard output could not be written or\n"
           "--history/--compare could not read the result history, 2 for a misused command line,\n"
           "130 when interrupted.\n";
}

std::string VersionText() {
    return "Kestrovia Multi Core " + std::string(kProgramVersion) + " build " +
           std::to_string(kProgramBuild) + "\n";
}
