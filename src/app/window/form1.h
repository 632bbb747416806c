#pragma once
// The main window. Its layout is data (layout_*.cpp); its handlers live in handlers/, one file
// per page. Every control a handler touches is looked up once, when the form is built, into the
// typed groups below: a misspelt name stops the program at start-up, in the binding beside the
// layout table that names it.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "app/window/clock_readings.h"
#include "app/window/run_texts.h"
#include "bench/benchmark_state.h"
#include "bench/workload_records.h"
#include "diag/diagnostic_run.h"
#include "diag/diagnostic_table.h"
#include "sysinfo/load_history.h"
#include "sysinfo/shown_readings.h"
#include "sysinfo/startup_figures.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/page_control.h"
#include "toolkit/timer.h"

struct FrameControls {
    TLabel* status;  // the status line under the pages
    TButton* close;
    TPageControl* upperPages;
    TPageControl* lowerPages;
    TTabSheet *cpuInfo, *ramInfo, *about, *benchmark, *diagnostic;
};

struct CpuInfoControls {
    TPanel *name, *identifier, *vendor, *features;
    TPanel *l1Size, *l2Size, *cores, *clock;
    TPanel *l1Speed, *l2Speed, *memRead, *memWrite;
};

struct RamInfoControls {
    std::array<TPanel*, 6> figures;  // virtual, its use, page file, its use, physical, its use
    TPanel* clock;
    TLabel* load;
    TImage* chart;
};

struct BenchmarkControls {
    std::array<TPanel*, WorkloadCount> results;  // in the order of the workload records
    std::array<TPanel*, MtCount> threaded;       // by multi-thread slot
    TGroupBox *alu, *fpu, *multiThread;
    std::array<TLabel*, 4> scores;  // ALU, FPU, multi-thread, total
    TLabel* multiThreadScoreName;   // "MT Score:", renamed after the thread count
    TLabel* totalScoreName;         // "Total Score:"
    TButton* run;
    TImage* picture;
};

struct DiagnosticControls {
    std::array<TPanel*, DiagnosticTestCount> results;  // in the order of the test table
    std::array<TCheckBox*, DiagnosticTestCount> gates;
    TCheckBox* repeat;
    TLabel* status;
    TButton *testIt, *stopIt;
};

class TForm1 : public TForm {
  public:
    TForm1();  // builds the layout, binds the controls and events and runs FormCreate
    ~TForm1() override;

    // Controls by their Qt object names ("Panel25"), for tests and assistive tools; the handlers
    // use the typed groups.
    TPanel* Panel(std::string_view name) const { return Find<TPanel>(name); }
    TLabel* Label(std::string_view name) const { return Find<TLabel>(name); }
    TButton* Button(std::string_view name) const { return Find<TButton>(name); }
    TCheckBox* CheckBox(std::string_view name) const { return Find<TCheckBox>(name); }
    TGroupBox* GroupBox(std::string_view name) const { return Find<TGroupBox>(name); }
    TImage* Image(std::string_view name) const { return Find<TImage>(name); }
    TPageControl* PageControl(std::string_view name) const { return Find<TPageControl>(name); }
    TTabSheet* TabSheet(std::string_view name) const { return Find<TTabSheet>(name); }

    FrameControls frame{};
    CpuInfoControls cpuInfo{};
    RamInfoControls ramInfo{};
    BenchmarkControls benchmark{};
    DiagnosticControls diagnostic{};
    TTimer* Timer1 = nullptr;

    // The start-up figures, taken once by FormShow: the "CPU Info" page, its notes, the report
    // and the diagnostic's sizes and loads read them here. startupPassesDone counts the timed
    // passes of the sequence, for a progress display.
    StartupFigures startupFigures;
    int startupPassesDone = 0;
    // The readings the "CPU Info" activation panels and the "Ram Info" page were last set from,
    // for the report and the notes.
    ActivationFigures activationFigures;
    std::optional<RamInfoFigures> ramInfoFigures;  // none before the first refresh
    // The load chart's samples, kept while the window lives (hiding the page keeps them).
    LoadSamples loadSamples;

    // The clock is measured on a worker; activation and the "Ram Info" refresh show its reading
    // when it comes back.
    ClockReadings clockReadings;

    // Whoever watches a diagnostic run (the report) hears of its tests and passes here.
    DiagnosticEvents DiagnosticWatch;
    // The same for a benchmark run: its workloads and scores.
    BenchmarkEvents BenchmarkWatch;
    // The benchmark's variables: the latest run's results, scores and times. Shared with the run's
    // worker instances, which may end after the window.
    std::shared_ptr<BenchmarkState> benchmarkState = std::make_shared<BenchmarkState>();
    // The benchmark page's captions a run changes, as values (set with SetBenchmarkText).
    BenchmarkTexts benchmarkTexts = FirstBenchmarkTexts();
    DiagnosticTexts diagnosticTexts = FirstDiagnosticTexts();  // set by the diagnostic's view

    // handlers/form1_create.cpp
    void FormCreate();
    void Button2Click();
    // handlers/startup_sequence.cpp, form_activate.cpp, ram_info_page.cpp
    void FormShow();
    void FormActivate();
    void TabSheet2Show();
    void TabSheet2Hide();
    void Timer1Timer();
    // handlers/benchmark_page.cpp
    void Button1Click();
    // handlers/diagnostic_page.cpp
    void Button3Click();
    void Button5Click();

  private:
    void ActivationClockMeasured(const CoreClockReading& clock);  // the rest of FormActivate
    void RamInfoClockMeasured(const CoreClockReading& clock);     // the end of Timer1Timer

    std::unique_ptr<DiagnosticView> diagnosticView_;
};

extern TForm1* Form1;

// The bindings, one beside each layout table.
FrameControls BindFrame(const TForm& form);
CpuInfoControls BindCpuInfo(const TForm& form);
RamInfoControls BindRamInfo(const TForm& form);
BenchmarkControls BindBenchmark(const TForm& form);
DiagnosticControls BindDiagnostic(const TForm& form);

// The diagnostic's panels and status line on this window.
std::unique_ptr<DiagnosticView> MakeDiagnosticView(TForm1& form);
