/*
 * Builds the page texts: the first ones from the layout's captions, the later ones from a run's
 * scores and instance count. The functions keep no state and return fresh values.
 */
#include "app/window/run_texts.h"

#include "app/window/layout_captions.h"
#include "app/window/result_controls.h"

BenchmarkTexts FirstBenchmarkTexts() {
    return {{LayoutCaption("GroupBox1"), LayoutCaption("GroupBox2"), LayoutCaption("GroupBox3")},
            LayoutCaption("Label54"),
            LayoutCaption("Label25")};
}

DiagnosticTexts FirstDiagnosticTexts() {
    DiagnosticTexts texts;
    // Panel texts follow DiagnosticRowControls, so panels[i] belongs to test i.
    for (const DiagnosticTestControls& row : DiagnosticRowControls)
        texts.panels.push_back(LayoutCaption(row.panel));
    texts.status = LayoutCaption("Label64");
    return texts;
}

std::string GroupCaption(std::size_t group, std::int32_t score) {
    switch (group) {
        case 0:
            return "ALU Speed: " + std::to_string(score) + " Mark";
        case 1:
            return "FPU Speed: " + std::to_string(score) + " Mark";
        // Every group other than 0 and 1 lands here, and this caption ends without " Mark".
        default:
            return "MultyThread Speed: " + std::to_string(score);
    }
}

std::string MtScoreName(unsigned instances) {
    return "MT Score " + std::to_string(instances) + "T:";
}

std::string ScoredStatus(std::int32_t totalScore) {
    return "Yor system score: " + std::to_string(totalScore) + " Mark";
}
