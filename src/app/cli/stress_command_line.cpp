/*
 * Reads the whole command line of a stress run into a StressRequest. AsksForStress tells whether
 * such a run is wanted; ParseStressWords then goes through the words once and stops at the first
 * one it cannot accept, returning the message and no value. The options may come in any order, and
 * one given twice overwrites its earlier value.
 */
#include "app/cli/stress_command_line.h"

#include <algorithm>

namespace {

constexpr std::string_view kStress = "--stress";

bool IsStressWord(std::string_view word) {
    return word == kStress || word.starts_with(std::string(kStress) + "=");
}

Parsed<StressRequest> Refused(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

bool AsksForStress(std::span<const std::string_view> args) {
    return std::ranges::any_of(args, IsStressWord);
}

Parsed<StressRequest> ParseStressWords(std::span<const std::string_view> args) {
    StressRequest request;
    bool durationGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) value = word.substr(equals + 1);
        const bool takesValue = name == kStress || name == "--threads" || name == "--memory" || name == "--plot";
        // Without '=', the next word is the value whatever it starts with, and ++i keeps the loop
        // from reading it again as an option. "--threads=" counts as having a value, an empty
        // text.
        if (takesValue && !value && i + 1 < args.size()) value = args[++i];
        if (takesValue && !value) return Refused("option '" + std::string(name) + "' needs a value");
        if (!takesValue && value) return Refused("option '" + std::string(name) + "' takes no value");

        if (name == kStress) {
            const auto duration = ParseStressDuration(*value);
            if (!duration.value) return Refused(duration.error);
            request.duration = *duration.value;
            durationGiven = true;
        } else if (name == "--threads") {
            const auto threads = ParseThreadCount(*value);
            if (!threads.value) return Refused(threads.error);
            request.threads = *threads.value;
        } else if (name == "--memory") {
            request.memory = std::string(*value);
        } else if (name == "--plot") {
            const std::string file(*value);
            // The ending must be all small or all capital letters: "run.Png" is refused.
            if (!file.ends_with(".png") && !file.ends_with(".svg") && !file.ends_with(".PNG") &&
                !file.ends_with(".SVG")) {
                return Refused("FILE of --plot must end in .png or .svg, not '" + file + "'");
            }
            request.plotFile = file;
        } else if (name == "--json") {
            request.json = true;
        } else {
            return Refused("option '" + std::string(name) + "' does not go with '--stress'");
        }
    }
    // "--memory --stress" ends here: the second word was taken as the SIZE, so no duration was
    // read.
    if (!durationGiven) return Refused("option '--stress' needs a DURATION");
    return {request, {}};
}
