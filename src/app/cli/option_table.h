#pragma once
// The program's options as one table: each option's argument, the modes it goes with, the options
// it needs and its help text. The parser, --help (and from it the manual page and the shell
// completion) all follow from this table; a new option or mode is a row here plus its runner.
#include <span>
#include <string>
#include <string_view>

struct CommandLine;
enum class ProgramAction;

enum class Argument { None, Required, Optional };

// A set of modes (ProgramAction values) as bits.
using Modes = unsigned;
Modes ModeBit(ProgramAction action);
Modes AllModes();

struct OptionSpec {
    std::string_view name;       // "--diag"
    std::string_view shortName;  // "-h", or empty
    Argument argument;
    std::string_view argumentName;  // "PASSES"; shown as "[PASSES]" when optional
    Modes modes;                    // the modes the option goes with
    // The mode the option asks for on its own (--history: History), or Window for an option that
    // only tunes one. Report options (--report, --bench, --diag) may come together.
    ProgramAction asks;
    std::string_view needs;  // options of which one must be given too, separated by blanks
    std::string_view help;   // its lines in --help, separated by '\n'
    // Takes the option's value (nothing for an option without one) into the command line;
    // returns why the value was refused, or an empty text.
    std::string (*take)(CommandLine& line, std::string_view value);
};

std::span<const OptionSpec> Options();

// The row of "--name" or "-n"; nullptr for none.
const OptionSpec* FindOption(std::string_view name);
