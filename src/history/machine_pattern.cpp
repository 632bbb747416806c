#include "history/machine_pattern.h"

namespace history {

namespace {

std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string MachineDescription(const Machine& m) {
    return (m.hostName.empty() ? std::string() : m.hostName + ": ") + m.processorName + ", " +
           std::to_string(m.logicalProcessors) + " logical processors, " +
           std::to_string(m.physicalMemory >> 20) + " MiB, kernel " + m.kernelRelease;
}

MachinePattern::MachinePattern(std::string text) : text_(std::move(text)), folded_(Folded(text_)) {}

bool MachinePattern::Matches(const Machine& machine) const {
    return Folded(MachineDescription(machine)).find(folded_) != std::string::npos;
}

}  // namespace history
