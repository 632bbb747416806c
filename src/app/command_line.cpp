/*
 * Turns the words of the command line into one CommandLine: an action with its settings, or a
 * misuse message. A --stress word anywhere hands all the words to the stress parser; otherwise one
 * pass collects flags and values, the checks between options follow, and the action is chosen
 * last. The first mistake found ends the parsing, so a wrong word wins even over --help. The texts
 * for --help and --version are built here too and returned, not printed.
 */
#include "app/command_line.h"

#include <charconv>
#include <climits>
#include <optional>

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrovia [--report] [--bench [--threads N|all]] [--diag [PASSES]] [--tests LIST] "
    "[--json] | --stress DURATION [--threads N|all] [--memory SIZE] [--json] | --help | --version";

// A whole number from `low` to `high`, nothing before or after it.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    // from_chars accepts no leading blank or '+', and reports an error for an empty text and for a
    // number too large for an int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The check of the end refuses trailing characters: "12x" reads as 12 but stops before the x.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// "7" or "1,2,7": test numbers separated by commas.
std::optional<std::array<bool, kDiagnosticTests>> TestList(std::string_view list) {
    std::array<bool, kDiagnosticTests> chosen{};
    for (;;) {
        // For "1,2,7" the pieces are "1", "2" and "7", which set chosen[0], chosen[1] and
        // chosen[6]. A missing piece, as in "1,,2" or "1,", is an empty text and refuses the whole
        // list; a number given twice sets the same flag again.
        const std::size_t comma = list.find(',');
        const auto number = WholeNumber(list.substr(0, comma), 1, kDiagnosticTests);
        if (!number) return std::nullopt;
        chosen[std::size_t(*number - 1)] = true;
        if (comma == std::string_view::npos) return chosen;
        list.remove_prefix(comma + 1);
    }
}

// Starts from a fresh CommandLine, so nothing read before the mistake is carried along.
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
    // Only words with "--" are split, so "-h=1" stays whole and ends as an unknown option. The
    // first '=' divides; a later one belongs to the value.
    if (!word.starts_with("--") || equals == std::string_view::npos) return {word, std::nullopt};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
    CommandLine line;
    // Asked before the loop because a stress run has options of its own, such as --memory, which
    // the loop would refuse as unknown.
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option option = Split(args[i]);
        // The value of an option that takes one: after '=' or as the next word.
        const auto nextWord = [&]() -> std::optional<std::string_view> {
            if (option.value) return option.value;
            // A word starting with '-' is left for the loop: "--diag --json" means one pass and
            // still sets json. ++i moves the loop past a word taken as a value.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) return args[++i];
            return std::nullopt;
        };
        const bool takesValue =
            option.name == "--diag" || option.name == "--tests" || option.name == "--threads";
        if (option.value && !takesValue) {
            return Misuse("option '" + std::string(option.name) + "' takes no value");
        }
        if (option.name == "--help" || option.name == "-h") {
            help = true;
        } else if (option.name == "--version") {
            version = true;
        } else if (option.name == "--report") {
            report = true;
        } else if (option.name == "--bench") {
            line.bench = true;
        } else if (option.name == "--json") {
            line.json = true;
        } else if (option.name == "--diag") {
            line.diag = true;
            // Set anew for each --diag, so "--diag 3 --diag" ends with 1.
            line.diagPasses = 1;
            if (const auto passes = nextWord()) {
                // A negative PASSES gets here only as "--diag=-5"; a separate "-5" is not taken as
                // the value, and the loop then refuses it as an unknown option.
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
            // Stays empty when --threads was not given, which the check after the loop relies on.
            line.benchThreads = threads.value;
        } else if (option.name.starts_with("-")) {
            return Misuse("unknown option '" + std::string(option.name) + "'");
        } else {
            return Misuse("unexpected argument '" + std::string(option.name) + "'");
        }
    }
    // Checked after the loop so that the order does not matter: "--tests 1 --diag" is accepted
    // like "--diag --tests 1".
    if (testsGiven && !line.diag) return Misuse("option '--tests' needs '--diag'");
    if (line.benchThreads && !line.bench) return Misuse("option '--threads' needs '--bench' or '--stress'");
    // --help wins over --version, and both win over the report options. --json alone also asks for
    // the report. With none of these the action stays as a fresh CommandLine has it.
    if (help) {
        line.action = ProgramAction::Help;
    } else if (version) {
        line.action = ProgramAction::Version;
    } else if (report || line.bench || line.diag || line.json) {
        line.action = ProgramAction::Report;
    }
    return line;
}

std::string UsageText() {
    // kUsage has no line break at its end: the first one here ends it, the second leaves a blank
    // line.
    return std::string(kUsage) +
           "\n"
           "\n"
           "Without options the window opens. The options below run the same window on Qt's\n"
           "offscreen platform, without a display, and print what it shows.\n"
           "\n"
           "  --report         the CPU Info and Ram Info pages after start-up\n"
           "  --bench          also press RUN and print the benchmark's results and scores\n"
           "  --threads N|all  with --bench: N instances of each multi-thread workload; with\n"
           "                   --stress: N threads (all: one per processor the process may\n"
           "                   run on; the stress run's default)\n"
           "  --diag [PASSES]  also press Test it and run the diagnostic PASSES times (1)\n"
           "  --tests LIST     the diagnostic tests to tick, numbered 1 to 8 in their order\n"
           "                   on the page, separated by commas (all of them)\n"
           "  --json           one JSON document instead of text\n"
           "  --stress DURATION  without the window: load every processor and the memory for\n"
           "                   DURATION (30s, 10m, 2h), writing patterns and reading them back\n"
           "                   between integer and floating-point checks; ends with PASS or FAIL\n"
           "  --memory SIZE    memory of the stress run, e.g. 512M or 2G (a quarter of the\n"
           "                   available memory, at most 512M per thread)\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "\n"
           "Exit code: 0 when done, 1 when the diagnostic found errors, the stress run said FAIL\n"
           "or the window reported an error, 2 for a misused command line.\n";
}

std::string VersionText() {
    return "Kestrovia Multi Core " + std::string(kProgramVersion) + " build " +
           std::to_string(kProgramBuild) + "\n";
}
