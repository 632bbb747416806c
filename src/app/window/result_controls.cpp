/*
 * Ties workloads and diagnostic tests to the ids of the controls that show them. Single-thread
 * rows carry a workload name and are rearranged into the order of WorkloadRecords on the first
 * call of WorkloadControls; the multi-thread and diagnostic tables are read by position, so their
 * row order is itself the binding.
 */
#include "app/window/result_controls.h"

#include <stdexcept>
#include <string>

namespace {

struct NamedControls {
    std::string_view workload;  // WorkloadRecord::name
    ResultControls controls;
};

// Rows may stand in any order, since they are matched by name. The ids do not run in step
// (Mandelbrot has Label38 with Panel36), so none can be worked out by counting.
constexpr NamedControls kSingleThread[] = {
    {"Fibonacci", {"Label26", "Panel25"}},
    {"FactorialFormula", {"Label27", "Panel26"}},
    {"FermaFormula", {"Label28", "Panel27"}},
    {"BruteForce", {"Label29", "Panel28"}},
    {"MatrixAddition", {"Label30", "Panel29"}},
    {"MatrixMultiply", {"Label31", "Panel30"}},
    {"Qsort", {"Label32", "Panel31"}},
    {"EightQueens", {"Label33", "Panel32"}},
    {"HyperbolicCosecant", {"Label34", "Panel33"}},
    {"HyperbolicTangent", {"Label35", "Panel34"}},
    {"DigitPi", {"Label36", "Panel35"}},
    {"Mandelbrot", {"Label38", "Panel36"}},
    {"PlanetRotation", {"Label39", "Panel37"}},
    {"FactorialFpu", {"Label37", "Panel38"}},
    {"Prime", {"Label40", "Panel39"}},
    {"DigitE", {"Label41", "Panel40", "Label42"}},
};

// A workload record without a row in the window is a fault of this table.
std::array<ResultControls, WorkloadCount> BindByName() {
    std::array<ResultControls, WorkloadCount> bound{};
    for (std::size_t i = 0; i < WorkloadCount; ++i) {
        const NamedControls* found = nullptr;
        for (const NamedControls& row : kSingleThread) {
            // Compares the text, not the pointer; there is no early exit, so the last of two rows
            // with one name would win.
            if (row.workload == WorkloadRecords[i].name) found = &row;
        }
        if (!found)
            throw std::logic_error("no panel for workload " + std::string(WorkloadRecords[i].name));
        bound[i] = found->controls;
    }
    return bound;
}

}  // namespace

const std::array<ResultControls, WorkloadCount>& WorkloadControls() {
    // Built once, even when threads call together; if BindByName throws, nothing is kept and the
    // next call tries again.
    static const std::array<ResultControls, WorkloadCount> bound = BindByName();
    return bound;
}

const std::array<ResultControls, MtCount> ThreadedControls{{
    {"Label43", "Panel42"},
    {"Label44", "Panel43"},
    {"Label45", "Panel44"},
    {"Label46", "Panel45"},
    {"Label47", "Panel46"},
    {"Label48", "Panel47"},
    {"Label49", "Panel48"},
    {"Label50", "Panel49"},
}};

// The gates are paired with the rows by their place on the page, not by their numbers.
const std::array<DiagnosticTestControls, DiagnosticTestCount> DiagnosticRowControls{{
    {"Label60", "CheckBox2", "Panel52"},
    {"Label67", "CheckBox1", "Panel55"},
    {"Label61", "CheckBox3", "Panel53"},
    {"Label68", "CheckBox6", "Panel56"},
    {"Label62", "CheckBox4", "Panel54"},
    {"Label69", "CheckBox7", "Panel57"},
    {"Label70", "CheckBox8", "Panel58"},
    {"Label71", "CheckBox9", "Panel59"},
}};
