/*
 * Fills three caption panels from the processor count and one from trial runs of instructions. The
 * count's captions are edited in place, while the feature caption is rebuilt from its start.
 */
#include "sysinfo/processor_identification.h"

#include "app/form1.h"
#include "platform/instruction_probe.h"
#include "platform/processors.h"

std::uint8_t GetProcessorCount() {
    // Counts wrap at 256: 260 processors give 4.
    return static_cast<std::uint8_t>(platform::SystemProcessorCount() & 0xFFu);
}

namespace {

// Puts the prefix before whatever the panel holds, so the caption must be set beforehand, and a
// second call would give "2x2x".
void PrefixCaption(const char* panel, const QString& prefix) {
    TPanel* target = Form1->Panel(panel);
    target->SetCaption(prefix + target->Caption());
}

}  // namespace

void ShowCoreCount() {
    // Three separate questions, each asking the system afresh; other counts change nothing.
    if (GetProcessorCount() == 1) Form1->Panel("Panel9")->SetCaption("One Core");
    if (GetProcessorCount() == 2) {
        Form1->Panel("Panel9")->SetCaption("Dual Core");
        PrefixCaption("Panel11", "2x");
        PrefixCaption("Panel8", "2x");
    }
    if (GetProcessorCount() == 4) {
        Form1->Panel("Panel9")->SetCaption("Quadro Core");
        PrefixCaption("Panel11", "4x");
        PrefixCaption("Panel8", "4x");
    }
}

void ProbeInstructionSets() {
    struct Extension {
        platform::InstructionSet set;
        const char* suffix;
    };
    static constexpr Extension Extensions[] = {
        {platform::InstructionSet::MMX, ", MMX"},   {platform::InstructionSet::ThreeDNow, ", 3DNow"},
        {platform::InstructionSet::SSE, ", SSE"},   {platform::InstructionSet::SSE2, ", SSE2"},
        {platform::InstructionSet::SSE3, ", SSE3"},
    };
    TPanel* features = Form1->Panel("Panel7");
    features->SetCaption("x86");
    // Each extension is tried on its own, so a failed probe leaves a gap and the rest still run:
    // MMX and SSE alone give "x86, MMX, SSE".
    for (const Extension& extension : Extensions) {
        if (platform::ProbeInstructionSet(extension.set))
            features->SetCaption(features->Caption() + extension.suffix);
    }
}
