#pragma once
// "RUN" in a report. Presses it, prints each single-thread result as its panel fills and each
// group caption as it changes, waits until the run's last worker instance has ended, then prints
// the multi-thread results (their panels show instance counts and partial totals until then), the
// scores and the status line. A progress display (workload i of all) goes to the console.
#include "app/format/json.h"

class ReportConsole;
class TForm1;
struct BenchmarkRun;
struct BenchmarkTexts;

// Returns the benchmark page as JSON, read from the window once the run is over.
Json RunBenchmarkReport(TForm1& form, ReportConsole& console, bool printText);

// The benchmark page as it stands: per group its caption, its score (the caption's figure after
// ": ", when it has one) and its results; the system results; the status line; the instances the
// latest run started of each multi-thread workload.
Json BenchmarkJson(const TForm1& form);
// The same from a run's value and the page's texts: groups and rows come from the run's records.
Json BenchmarkJson(const BenchmarkRun& run, const BenchmarkTexts& texts);
