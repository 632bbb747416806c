#pragma once
// --bench and --bench --runs N in a report: N complete runs, each exactly what "RUN" does. One run
// prints as --bench always did; several print one line each and then how repeatable every figure
// was.
#include "app/output/json.h"

class ReportConsole;
class ResultRecorder;
class TForm1;

// Adds "CPU Benchmark" (the page after the last run) and, for more than one run, "Repeated runs"
// to the document. The recorder hands over each run's record as the run ends.
void RunBenchmarks(TForm1& form, ResultRecorder& recorder, ReportConsole& console, bool printText,
                   int runs, Json& document);
