/*
 * Writes the core count and the instruction sets into the processor panels. ShowCoreCount puts its
 * prefix before whatever the cache panels already show, so the sizes have to be there first and a
 * second call would prefix them again. ProbeInstructionSets starts its caption afresh and can be
 * repeated.
 */
#include "app/window/handlers/processor_identification.h"

#include "app/window/form1.h"
#include "platform/instruction_probe.h"
#include "platform/processors.h"

namespace {

void PrefixCaption(TPanel* target, const QString& prefix) {
    target->SetCaption(prefix + target->Caption());
}

}  // namespace

void ShowCoreCount(TForm1& form) {
    CpuInfoControls& page = form.cpuInfo;
    // Three separate questions, each asking the system afresh; other counts change nothing.
    if (GetProcessorCount() == 1) page.cores->SetCaption("One Core");
    if (GetProcessorCount() == 2) {
        page.cores->SetCaption("Dual Core");
        PrefixCaption(page.l1Size, "2x");
        PrefixCaption(page.l2Size, "2x");
    }
    if (GetProcessorCount() == 4) {
        page.cores->SetCaption("Quadro Core");
        PrefixCaption(page.l1Size, "4x");
        PrefixCaption(page.l2Size, "4x");
    }
}

void ProbeInstructionSets(TForm1& form) {
    struct Extension {
        platform::InstructionSet set;
        const char* suffix;
    };
    // The order of the rows is the order of the names in the caption.
    static constexpr Extension Extensions[] = {
        {platform::InstructionSet::MMX, ", MMX"},   {platform::InstructionSet::ThreeDNow, ", 3DNow"},
        {platform::InstructionSet::SSE, ", SSE"},   {platform::InstructionSet::SSE2, ", SSE2"},
        {platform::InstructionSet::SSE3, ", SSE3"},
    };
    TPanel* features = form.cpuInfo.features;
    features->SetCaption("x86");
    // Each set is probed on its own, whatever the others answered: with MMX and SSE present but
    // the rest absent, the caption ends as "x86, MMX, SSE".
    for (const Extension& extension : Extensions) {
        if (platform::ProbeInstructionSet(extension.set))
            features->SetCaption(features->Caption() + extension.suffix);
    }
}
