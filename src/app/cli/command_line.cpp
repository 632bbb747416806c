/*
 * Turns the words of a command line into a CommandLine, and makes the usage and version texts.
 * ParseCommandLine reads the words from left to right, looks each option up in the option table
 * and lets the entry's take function store the value. Only when all options are known does it
 * settle the mode and check each option against it, so options may come in any order. The first
 * problem found ends the parse through Refuse. The usage text is built from the same table that
 * the parser reads.
 */
#include "app/cli/command_line.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/cli/option_table.h"

namespace {

using enum ProgramAction;

// Starts from a fresh CommandLine, so nothing stored by the options read before the mistake
// reaches the caller.
CommandLine Refuse(std::string message) {
    CommandLine misuse;
    misuse.action = ProgramAction::Misuse;
    misuse.error = std::move(message);
    return misuse;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A word that is an option rather than a value: it starts with '-', but a negative number such as
// "-1" is a value (and then refused by the option that takes it, naming it).
bool IsOptionWord(std::string_view word) {
    // A lone "-" is no option word either, so it can stand as a value.
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

// The blank-separated names of `needs`, as "'--bench' or '--stress'".
std::string NeedsText(std::string_view needs) {
    std::string text;
    while (!needs.empty()) {
        // After the last name there is no blank: substr(0, npos) then takes all that is left, and
        // needs becomes empty, which ends the loop.
        const std::size_t blank = needs.find(' ');
        if (!text.empty()) text += " or ";
        text += Quoted(needs.substr(0, blank));
        needs = blank == std::string_view::npos ? std::string_view() : needs.substr(blank + 1);
    }
    return text;
}

// Compares with the full name in the table, so an option given by its short name counts too. Empty
// needs yield false, which is why the caller tests for them first.
bool AnyGiven(std::string_view needs, const std::vector<const OptionSpec*>& given) {
    while (!needs.empty()) {
        const std::size_t blank = needs.find(' ');
        const std::string_view name = needs.substr(0, blank);
        if (std::ranges::any_of(given, [name](const OptionSpec* o) { return o->name == name; }))
            return true;
        needs = blank == std::string_view::npos ? std::string_view() : needs.substr(blank + 1);
    }
    return false;
}

// An option that asks for a mode of its own (--history, --stress, ...), which takes no other.
bool AsksForAMode(const OptionSpec& option) {
    return option.asks != Window && option.asks != Report && option.asks != Help &&
           option.asks != Version;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
    CommandLine line;
    std::vector<const OptionSpec*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (!IsOptionWord(word)) return Refuse("unexpected argument " + Quoted(word));
        // Only long options are split, and at the first '=', so a value may itself contain '='.
        // "-h=x" is looked up whole and refused as unknown.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
        const std::string_view name = word.substr(0, equals);
        const OptionSpec* option = FindOption(name);
        if (!option) return Refuse("unknown option " + Quoted(name));
        // Compares table entries rather than words, so "-h --help" is one option given twice.
        if (std::ranges::find(given, option) != given.end())
            return Refuse("option " + Quoted(option->name) + " is given more than once");
        given.push_back(option);

        // The value: after '=', or the next word unless that is an option.
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) value = word.substr(equals + 1);
        if (option->argument == Argument::None && value)
            return Refuse("option " + Quoted(option->name) + " takes no value");
        // In "--diag --json" the next word is an option and --diag goes without a value. In
        // "--diag 3" the 3 is taken, and ++i keeps the loop from meeting it again as an unexpected
        // argument.
        if (option->argument != Argument::None && !value && i + 1 < args.size() &&
            !IsOptionWord(args[i + 1]))
            value = args[++i];
        if (option->argument == Argument::Required && (!value || value->empty()))
            return Refuse("option " + Quoted(option->name) + " needs " +
                          std::string(option->argumentName));
        if (option->argument == Argument::Optional && value && value->empty())
            return Refuse("option " + Quoted(option->name) + " takes " +
                          std::string(option->argumentName) + " after '=', not nothing");
        // Empty values were refused above, so an empty one here means that none was given;
        // TakeDiag relies on this. An empty string back means the option was accepted.
        std::string refused = option->take(line, value.value_or(std::string_view()));
        if (!refused.empty()) return Refuse(std::move(refused));
    }

    // The mode: the one option that asks for a mode of its own, or a report, or the window.
    const OptionSpec* modeOption = nullptr;
    for (const OptionSpec* option : given) {
        if (!AsksForAMode(*option)) continue;
        if (modeOption) {
            return Refuse("options " + Quoted(modeOption->name) + " and " + Quoted(option->name) +
                          " go one at a time");
        }
        modeOption = option;
    }
    // Runs before the check against the mode, so that "--limit 5" alone is answered with the
    // option it lacks, '--history'.
    for (const OptionSpec* option : given) {
        if (!option->needs.empty() && !AnyGiven(option->needs, given))
            return Refuse("option " + Quoted(option->name) + " needs " + NeedsText(option->needs));
    }
    ProgramAction mode = Window;
    if (modeOption) {
        mode = modeOption->asks;
    } else if (std::ranges::any_of(given, [](const OptionSpec* o) {
                   return o->asks == Report || o->name == "--json";
               })) {
        mode = Report;
    }
    for (const OptionSpec* option : given) {
        // This catches pairs whose needs are met or empty: with "--json --export runs" the mode is
        // Export, --json lacks that bit, and the message names both options.
        if (option->modes & ModeBit(mode)) continue;
        if (modeOption)
            return Refuse("option " + Quoted(option->name) + " does not go with " +
                          Quoted(modeOption->name));
        return Refuse("option " + Quoted(option->name) + " needs " + NeedsText(option->needs));
    }

    // Left until the mode is known, because --threads or --json may stand before --stress. A
    // stress run without --threads keeps the default of its request; in the other modes the count,
    // or its absence, goes to benchThreads.
    if (mode == Stress) {
        if (line.threads) line.stress.threads = *line.threads;
        line.stress.json = line.json;
        line.stress.save = line.save;
    } else {
        line.benchThreads = line.threads;
    }
    line.action = mode;
    // --help and --version go with anything, and win.
    for (const ProgramAction asked : {Help, Version}) {
        if (std::ranges::any_of(given, [asked](const OptionSpec* o) { return o->asks == asked; })) {
            line.action = asked;
            break;
        }
    }
    return line;
}

namespace {

// "--diag [PASSES]", "--plot FILE", "--json".
std::string Synopsis(const OptionSpec& option) {
    std::string text(option.name);
    if (option.argument == Argument::Required) text += " " + std::string(option.argumentName);
    if (option.argument == Argument::Optional)
        text += " [" + std::string(option.argumentName) + "]";
    return text;
}

// The usage line: the report's options, then each other mode with the options it takes. Options
// that every mode takes are shown once, with the report.
std::string UsageLine() {
    std::string usage = "Usage: kestrovia";
    for (const OptionSpec& option : Options()) {
        if ((option.modes & ModeBit(Report)) && option.asks != Help && option.asks != Version)
            usage += " [" + Synopsis(option) + "]";
    }
    for (const OptionSpec& mode : Options()) {
        if (!AsksForAMode(mode)) continue;
        usage += " | " + Synopsis(mode);
        for (const OptionSpec& option : Options()) {
            // Yields, for instance, " | --export FILE [--since DATE]": the mode's own entry is not
            // repeated as one of its options.
            if (&option != &mode && (option.modes & ModeBit(mode.asks)) &&
                option.modes != AllModes())
                usage += " [" + Synopsis(option) + "]";
        }
    }
    for (const OptionSpec& option : Options()) {
        if (option.asks == Help || option.asks == Version) usage += " | " + Synopsis(option);
    }
    return usage;
}

// "  --diag [PASSES]  also press ...", continuation lines under the first.
std::string OptionLines(const OptionSpec& option) {
    constexpr std::size_t kColumn = 19;
    std::string left = "  " + Synopsis(option);
    // Help starts in column 19 where the synopsis leaves room: "  --diag [PASSES]" is 17 long and
    // gets 2 blanks. "  --machine PATTERN" is 19 long, so its first line still gets 2 blanks and
    // starts further right, while its continuation lines stay at column 19.
    left += std::string(left.size() + 2 > kColumn ? 2 : kColumn - left.size(), ' ');
    std::string text;
    std::string_view help = option.help;
    while (!help.empty()) {
        const std::size_t newline = help.find('\n');
        text += (text.empty() ? left : std::string(kColumn, ' ')) +
                std::string(help.substr(0, newline)) + "\n";
        help = newline == std::string_view::npos ? std::string_view() : help.substr(newline + 1);
    }
    return text;
}

}  // namespace

std::string UsageText() {
    std::string text =
        UsageLine() +
        "\n"
        "\n"
        "Without options the window opens. --report, --bench, --diag and --json run the same\n"
        "window on Qt's offscreen platform, without a display, and print what it shows.\n"
        "Every finished benchmark run, from the window or a report, is added to the result\n"
        "history in $XDG_DATA_HOME/kestrovia/results.sqlite (~/.local/share by default).\n"
        "An option is given at most once; its value follows it after '=' or as the next\n"
        "word.\n"
        "\n";
    for (const OptionSpec& option : Options()) text += OptionLines(option);
    return text +
           "\n"
           "Without a display the window gives way to the report.\n"
           "\n"
           "Exit code: 0 when done, 1 when the diagnostic found errors, the stress run said FAIL,\n"
           "the window reported an error, standard output could not be written or\n"
           "--history/--compare could not read the result history, 2 for a misused command line,\n"
           "3 when the stress run said INCOMPLETE (too short, or too starved of the processor,\n"
           "to write and verify all of its memory once), 128 + the signal's number when a\n"
           "signal ended the program (130 for Ctrl-C; an interrupted stress run prints its\n"
           "summary first, INCOMPLETE or FAIL; a signal ignored when the program started, as\n"
           "under nohup, stays ignored).\n";
}

std::string VersionText() {
    return "Kestrovia Multi Core " + std::string(kProgramVersion) + " build " +
           std::to_string(kProgramBuild) + "\n";
}
