// Page " Diagnostic ": the eight stability tests, their switches and the run controls.
#include "app/window/layout_diagnostic.h"

#include "app/window/form1.h"
#include "app/window/layout_rows.h"
#include "app/window/result_controls.h"
#include "diag/diagnostic_table.h"

using namespace layout;

// The rows live in a static array, so the span outlasts the call; the test titles are taken from
// DiagnosticTestTable once, when the first call builds the array.
std::span<const ControlSpec> DiagnosticLayout() {
    // Each test takes three rows: title label, result panel and switch. The last two name the
    // label through LabelledBy, so its name must match in three places. Titles go by test index,
    // but control numbers don't: test 0 has Panel52 and CheckBox2, test 1 has Panel55 and
    // CheckBox1. CheckBox5 belongs to no test; it is the repeat switch and starts unchecked, while
    // the eight test switches start checked.
    static const ControlSpec rows[] = {
        Frame("Panel51", "TabSheet5", 0, 0, 440, 297),
        Text("Label72", "Panel51", 146, 2, "Stability diagnostic",
             FontSpec{"Comic Sans MS", 13, true, false, colors::Navy}),
        Text("Label60", "Panel51", 32, 32, DiagnosticTestTable[0].title),
        Result("Panel52", "Panel51", 144, 32, 129, 17, "").LabelledBy("Label60"),
        Check("CheckBox2", "Panel51", 304, 32, 41, "On", true).LabelledBy("Label60"),
        Text("Label67", "Panel51", 32, 48, DiagnosticTestTable[1].title),
        Result("Panel55", "Panel51", 144, 47, 129, 17, "").LabelledBy("Label67"),
        Check("CheckBox1", "Panel51", 304, 48, 41, "On", true).LabelledBy("Label67"),
        Text("Label61", "Panel51", 32, 72, DiagnosticTestTable[2].title),
        Result("Panel53", "Panel51", 144, 71, 129, 17, "").LabelledBy("Label61"),
        Check("CheckBox3", "Panel51", 304, 72, 41, "On", true).LabelledBy("Label61"),
        Text("Label68", "Panel51", 32, 88, DiagnosticTestTable[3].title),
        Result("Panel56", "Panel51", 144, 86, 129, 17, "").LabelledBy("Label68"),
        Check("CheckBox6", "Panel51", 304, 88, 41, "On", true).LabelledBy("Label68"),
        Text("Label62", "Panel51", 32, 120, DiagnosticTestTable[4].title),
        Result("Panel54", "Panel51", 144, 117, 129, 17, "").LabelledBy("Label62"),
        Check("CheckBox4", "Panel51", 304, 116, 41, "On", true).LabelledBy("Label62"),
        Text("Label69", "Panel51", 32, 136, DiagnosticTestTable[5].title),
        Result("Panel57", "Panel51", 144, 132, 129, 17, "").LabelledBy("Label69"),
        Check("CheckBox7", "Panel51", 304, 132, 41, "On", true).LabelledBy("Label69"),
        Text("Label70", "Panel51", 32, 160, DiagnosticTestTable[6].title),
        Result("Panel58", "Panel51", 144, 160, 129, 17, "").LabelledBy("Label70"),
        Check("CheckBox8", "Panel51", 304, 160, 41, "On", true).LabelledBy("Label70"),
        Text("Label71", "Panel51", 32, 176, DiagnosticTestTable[7].title),
        Result("Panel59", "Panel51", 144, 175, 129, 17, "").LabelledBy("Label71"),
        Check("CheckBox9", "Panel51", 304, 176, 41, "On", true).LabelledBy("Label71"),

        Check("CheckBox5", "Panel51", 144, 203, 129, "Repeat checked tests", false, Navy11()),
        Frame("Panel60", "Panel51", 8, 224, 265, 25, Bevel::Lowered, Bevel::Raised),
        Text("Label64", "Panel60", 8, 8, "...").ReadAs("Diagnostic status").Figure(),
        Button("Button3", "Panel51", 288, 224, "Test it"),
        Button("Button5", "Panel51", 368, 224, "Stop it"),
    };
    return rows;
}

// The test rows are those of the diagnostic's test table.
DiagnosticControls BindDiagnostic(const TForm& form) {
    // The empty braces value-initialise every member, so none holds garbage while the lookups
    // below fill them in.
    DiagnosticControls controls{};
    // Index i is the test's place in the test table, so results[i], gates[i] and the title at
    // index i belong together. The control names come from DiagnosticRowControls, whose order must
    // therefore be that of the table.
    for (std::size_t i = 0; i < DiagnosticTestCount; ++i) {
        controls.results[i] = form.Find<TPanel>(DiagnosticRowControls[i].panel);
        controls.gates[i] = form.Find<TCheckBox>(DiagnosticRowControls[i].gate);
        // The label is looked up by name like the other two, but the result is dropped: nothing in
        // DiagnosticControls is filled from it.
        form.Find<TLabel>(DiagnosticRowControls[i].label);
    }
    controls.repeat = form.Find<TCheckBox>("CheckBox5");
    controls.status = form.Find<TLabel>("Label64");
    controls.testIt = form.Find<TButton>("Button3");
    controls.stopIt = form.Find<TButton>("Button5");
    return controls;
}
