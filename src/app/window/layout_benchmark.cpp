// Page "CPU Benchmark": ALU, FPU and multi-thread results, the scores and "RUN".

#include "app/window/layout_benchmark.h"

#include "app/window/form1.h"
#include "app/window/layout_rows.h"
#include "app/window/result_controls.h"

using namespace layout;

// Positions count from the parent's corner, so a group moves with its contents. The left column is
// 217 wide and the right one starts at 224, a gap of 7. Both end at the same height: GroupBox2 at
// 152 + 147 = 299 and Panel50 at 157 + 142 = 299. Result panels in a group overlap their
// neighbours by two or three pixels: Panel25 reaches from 19 to 36 and Panel26 begins at 34. A
// change to one panel's top or height therefore shows at the next one too.
std::span<const ControlSpec> BenchmarkLayout() {
    // Shared by the group captions, their labels and the result panels, apart from the larger
    // italic "e" of Label42.
    const FontSpec f = Navy11();
    // For the three partial scores; the total below them takes the larger bold13.
    const FontSpec bold11 = Tahoma(11, colors::Navy, true);
    const FontSpec bold13 = Tahoma(13, colors::Navy, true);
    // Built once, at the first call, and kept because the caller gets only a span over it. The
    // fonts above are made again at later calls but no longer reach the rows.
    static const ControlSpec rows[] = {
        Group("GroupBox1", "TabSheet4", 0, 0, 217, 153, "ALU Speed", f),
        Text("Label26", "GroupBox1", 8, 16, "Fibonachi digits", f),
        Result("Panel25", "GroupBox1", 112, 19, 81, 17, "0", f).LabelledBy("Label26"),
        Text("Label27", "GroupBox1", 8, 32, "Factorial formula", f),
        Result("Panel26", "GroupBox1", 112, 34, 81, 18, "0", f).LabelledBy("Label27"),
        Text("Label28", "GroupBox1", 8, 48, "Ferma formula", f),
        Result("Panel27", "GroupBox1", 112, 49, 81, 17, "0", f).LabelledBy("Label28"),
        Text("Label29", "GroupBox1", 8, 64, "Brute force ", f),
        Result("Panel28", "GroupBox1", 112, 64, 81, 18, "0", f).LabelledBy("Label29"),
        Text("Label30", "GroupBox1", 8, 80, "Matrix addition", f),
        Result("Panel29", "GroupBox1", 112, 80, 81, 17, "0", f).LabelledBy("Label30"),
        Text("Label31", "GroupBox1", 8, 96, "Matrix multiply", f),
        Result("Panel30", "GroupBox1", 112, 95, 81, 18, "0", f).LabelledBy("Label31"),
        Text("Label32", "GroupBox1", 8, 112, "Qsort [256kb]", f),
        Result("Panel31", "GroupBox1", 112, 111, 81, 18, "0", f).LabelledBy("Label32"),
        Text("Label33", "GroupBox1", 8, 128, "8 Queens", f),
        Result("Panel32", "GroupBox1", 112, 126, 81, 17, "0", f).LabelledBy("Label33"),

        Group("GroupBox2", "TabSheet4", 0, 152, 217, 147, "FPU Speed", f),
        Text("Label34", "GroupBox2", 8, 16, "Hyperbolic cosecant", f),
        Result("Panel33", "GroupBox2", 112, 15, 81, 17, "0", f).LabelledBy("Label34"),
        Text("Label35", "GroupBox2", 8, 32, "Hyperbolic tangent", f),
        Result("Panel34", "GroupBox2", 112, 30, 81, 17, "0", f).LabelledBy("Label35"),
        Text("Label36", "GroupBox2", 8, 48, "Digit Pi calculating", f),
        Result("Panel35", "GroupBox2", 112, 45, 81, 17, "0", f).LabelledBy("Label36"),
        Text("Label38", "GroupBox2", 8, 64, "Mandelbrot's fractal", f),
        Result("Panel36", "GroupBox2", 112, 60, 81, 17, "0", f).LabelledBy("Label38"),
        Text("Label39", "GroupBox2", 8, 80, "Planet rotation", f),
        Result("Panel37", "GroupBox2", 112, 75, 81, 17, "0", f).LabelledBy("Label39"),
        Text("Label37", "GroupBox2", 8, 96, "Factorial", f),
        Result("Panel38", "GroupBox2", 112, 90, 81, 17, "0", f).LabelledBy("Label37"),
        Text("Label40", "GroupBox2", 8, 112, "Prime", f),
        Result("Panel39", "GroupBox2", 112, 105, 81, 17, "0", f).LabelledBy("Label40"),
        // One label to a screen reader: "Digit e".
        Text("Label41", "GroupBox2", 8, 128, "Digit", f).ReadAs("Digit e"),
        Text("Label42", "GroupBox2", 32, 124, "e   ", Tahoma(15, colors::Navy, true, true))
            .Unread(),
        Result("Panel40", "GroupBox2", 112, 120, 81, 17, "0", f).LabelledBy("Label41"),

        Group("GroupBox3", "TabSheet4", 224, 0, 217, 153, "Multi Thread Speed", f),
        Text("Label43", "GroupBox3", 8, 16, "Factorial ", f),
        Result("Panel42", "GroupBox3", 112, 18, 81, 17, "0", f).LabelledBy("Label43"),
        Text("Label44", "GroupBox3", 8, 32, "Ferma", f),
        Result("Panel43", "GroupBox3", 112, 33, 81, 17, "0", f).LabelledBy("Label44"),
        Text("Label45", "GroupBox3", 8, 48, "8 Queens", f),
        Result("Panel44", "GroupBox3", 112, 48, 81, 17, "0", f).LabelledBy("Label45"),
        Text("Label46", "GroupBox3", 8, 64, "Matrix addition", f),
        Result("Panel45", "GroupBox3", 112, 63, 81, 17, "0", f).LabelledBy("Label46"),
        Text("Label47", "GroupBox3", 8, 80, "Hyperbolic cosecant", f),
        Result("Panel46", "GroupBox3", 112, 78, 81, 17, "0", f).LabelledBy("Label47"),
        Text("Label48", "GroupBox3", 8, 96, "Mandelbrot's fractal", f),
        Result("Panel47", "GroupBox3", 112, 93, 81, 17, "0", f).LabelledBy("Label48"),
        Text("Label49", "GroupBox3", 8, 112, "Planet rotation", f),
        Result("Panel48", "GroupBox3", 112, 108, 81, 17, "0", f).LabelledBy("Label49"),
        Text("Label50", "GroupBox3", 8, 128, "Prime", f),
        Result("Panel49", "GroupBox3", 112, 123, 81, 17, "0", f).LabelledBy("Label50"),

        // System results: labels over the decorative picture.
        Frame("Panel50", "TabSheet4", 224, 157, 217, 142),
        Picture("Image3", "Panel50", 2, 2, 212, 137).Unread(),  // decorative
        Text("Label51", "Panel50", 56, 4, "System results", Tahoma(13, colors::WindowText, true)),
        // Each score right after its caption, so that they are read in that order.
        Text("Label52", "Panel50", 8, 24, "ALU Score:", bold11),
        Text("Label56", "Panel50", 96, 24, "0", bold11).LabelledBy("Label52"),
        Text("Label53", "Panel50", 8, 40, "FPU Score:", bold11),
        Text("Label57", "Panel50", 96, 40, "0", bold11).LabelledBy("Label53"),
        Text("Label54", "Panel50", 8, 56, "MT Score:", bold11),
        Text("Label58", "Panel50", 96, 56, "0", bold11).LabelledBy("Label54"),
        Text("Label55", "Panel50", 8, 80, "Total Score:", bold13),
        Text("Label59", "Panel50", 96, 80, "0", bold13).LabelledBy("Label55"),
        Button("Button1", "Panel50", 72, 112, "RUN"),
    };
    return rows;
}

// The result panels are bound to the workload records by name and to the multi-thread slots.
BenchmarkControls BindBenchmark(const TForm& form) {
    // The controls must have been built from BenchmarkLayout before this runs, since each is
    // looked up by its name there. Renaming a row means renaming it here or in the tables of
    // result_controls.h as well.
    BenchmarkControls controls{};
    // Index i is the test's place in SingleThreadTests, which RunGroup also uses for the caption:
    // the ALU group fills the entries from 0, the FPU group those from GroupSize. The panels'
    // order in the layout does not matter.
    for (std::size_t i = 0; i < WorkloadCount; ++i)
        controls.results[i] = form.Find<TPanel>(WorkloadControls()[i].value);
    // Entry i belongs to slot i + 1, so the workers of slot 8 write their total into threaded[7].
    for (std::size_t i = 0; i < MtCount; ++i)
        controls.threaded[i] = form.Find<TPanel>(ThreadedControls[i].value);
    // The group boxes are kept for their captions, which change during a run: Button1Click
    // rewrites these first two as soon as each group has its score.
    controls.alu = form.Find<TGroupBox>("GroupBox1");
    controls.fpu = form.Find<TGroupBox>("GroupBox2");
    // This caption waits for the final scoring and is set by QueueScoreCaptions, together with the
    // four scores.
    controls.multiThread = form.Find<TGroupBox>("GroupBox3");
    // The order is fixed by QueueScoreCaptions, which fills the labels by index: ALU, FPU,
    // multi-thread, total. Two labels exchanged here would show their scores beside the wrong
    // names.
    controls.scores = {form.Find<TLabel>("Label56"), form.Find<TLabel>("Label57"),
                       form.Find<TLabel>("Label58"), form.Find<TLabel>("Label59")};
    // The name beside the score, not the score itself. The first multi-thread test rewrites it
    // with the number of threads: with four instances, once after the second and again after the
    // fourth.
    controls.multiThreadScoreName = form.Find<TLabel>("Label54");
    controls.totalScoreName = form.Find<TLabel>("Label55");
    controls.run = form.Find<TButton>("Button1");
    controls.picture = form.Find<TImage>("Image3");
    // The pointers are returned by value but the controls stay the form's, so the result is usable
    // only while the form exists.
    return controls;
}
